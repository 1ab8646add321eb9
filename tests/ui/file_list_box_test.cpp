// The font list as the shipped list box reads it. It once skipped folders only, so hidden and
// system font files were installed, and it matched patterns through FindFirstFile, which also
// matches the 8.3 alias ("x.ttfx" is known as "X~1.TTF" too).
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>

#include "sys/file_list.h"
#include "tests/common/scratch_folder.h"
#include "ui/file_list_box.h"
#include "ui/form.h"

namespace {

namespace fs = std::filesystem;

class FileListBoxTest : public ::testing::Test {
 protected:
  std::string Make(const std::string& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    const std::string path = dir_ + "\\" + name;
    std::ofstream(path) << "font";
    SetFileAttributesA(path.c_str(), attributes);
    return path;
  }
  std::vector<std::string> Shown(const ui::TFileListBox& box) {
    std::vector<std::string> lines;
    const auto count = SendMessageA(box.Handle(), LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[MAX_PATH] = {};
      SendMessageA(box.Handle(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      lines.push_back(text);
    }
    return lines;
  }
  ui::TForm form_{"TFileListBoxTestForm", "file list"};
  test_common::ScratchFolder scratch_{"file_list_box"};
  const std::string dir_ = scratch_.path();
};

TEST_F(FileListBoxTest, ListsOrdinaryFontFilesByTheirLongNamesOnly) {
  Make("Zeta.fot");
  Make("b.TTF", FILE_ATTRIBUTE_ARCHIVE);
  Make("a.fon", FILE_ATTRIBUTE_READONLY);
  Make("c.fnt");
  Make("hidden.ttf", FILE_ATTRIBUTE_HIDDEN);
  Make("system.fnt", FILE_ATTRIBUTE_SYSTEM);
  Make("notes.txt");
  const std::string alias_bait = Make("x.ttfx");
  fs::create_directories(dir_ + "\\folder.ttf");

  ui::TFileListBox box(&form_, 700);
  box.SetMask(sys::kFontMask);
  box.SetDirectory(dir_);
  const std::vector<std::string> want{"a.fon", "b.TTF", "c.fnt", "Zeta.fot"};
  EXPECT_EQ(box.Items(), want);
  EXPECT_EQ(Shown(box), want);

  // The case above proves something only where the alias exists and matches the pattern.
  char alias[MAX_PATH] = {};
  GetShortPathNameA(alias_bait.c_str(), alias, MAX_PATH);
  EXPECT_TRUE(sys::MatchesPattern(fs::path(alias).filename().string(), "*.ttf")) << alias;
}

TEST_F(FileListBoxTest, ANewFolderReplacesTheList) {
  Make("one.ttf");
  ui::TFileListBox box(&form_, 701);
  box.SetMask(sys::kFontMask);
  box.SetDirectory(dir_);
  EXPECT_EQ(box.Items(), std::vector<std::string>{"one.ttf"});
  box.SetDirectory(dir_ + "\\missing");
  EXPECT_TRUE(box.Items().empty());
  EXPECT_TRUE(Shown(box).empty());
}

}  // namespace
