// Font listing (the form's list box rule), the TrueType name reader and InstallFonts with its
// registration of each copied font.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "install/font_name.h"
#include "install/fonts.h"
#include "sys/file_list.h"
#include "tests/install/test_support.h"

namespace {

using enginetest::ScratchFolder;

// Hidden, system and directory entries are dropped while read-only and archive files pass;
// extensions match ignoring case and only after a dot, so "d.ttfx" and "ttf" fail, and names sort
// ignoring case.
TEST(FontList, OrdinaryMatchingFilesInAlphabeticalOrder) {
  std::vector<sys::FolderEntry> entries = {
      {"Zeta.fot", FILE_ATTRIBUTE_NORMAL},   {"b.TTF", FILE_ATTRIBUTE_ARCHIVE},
      {"a.fon", FILE_ATTRIBUTE_READONLY},    {"hidden.ttf", FILE_ATTRIBUTE_HIDDEN},
      {"system.fnt", FILE_ATTRIBUTE_SYSTEM}, {"folder.ttf", FILE_ATTRIBUTE_DIRECTORY},
      {"c.fnt", FILE_ATTRIBUTE_NORMAL},      {"notes.txt", FILE_ATTRIBUTE_NORMAL},
      {"d.ttfx", FILE_ATTRIBUTE_NORMAL},     {"ttf", FILE_ATTRIBUTE_NORMAL},
  };
  EXPECT_EQ(sys::FilterFolderEntries(entries, sys::kFontMask),
            (std::vector<std::string>{"a.fon", "b.TTF", "c.fnt", "Zeta.fot"}));
  // "?" matches one character and "*" any run; the pattern must cover the whole name, so "a?"
  // fails on "abc".
  EXPECT_TRUE(sys::MatchesPattern("Abc.Ttf", "a?C.*"));
  EXPECT_FALSE(sys::MatchesPattern("abc", "a?"));
}

// A minimal font: the table directory with one 'name' table holding the given records.
std::vector<uint8_t> FontWithNames(
    const std::vector<std::tuple<int, int, int, std::string>>& records) {
  // Writes a 16-bit value big-endian, the byte order of TrueType tables.
  auto u16 = [](std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
  };
  std::vector<uint8_t> font = {0, 1, 0, 0};  // sfnt version 1.0
  u16(font, 1);                              // one table
  // Pads the 12-byte offset table with its search fields left zero; the one directory entry starts
  // at byte 12, so the name table starts at 12 + 16 = 28.
  font.resize(12, 0);
  const unsigned table = 12 + 16;
  // Directory entry: the tag, a zero checksum, offset 28 in four bytes and a zero length.
  font.insert(font.end(), {'n', 'a', 'm', 'e', 0, 0, 0, 0, 0, 0, 0, table, 0, 0, 0, 0});
  // The name table header is 6 bytes and each record 12, so with two records the strings start at
  // 6 + 24 = 30 bytes into the table.
  unsigned strings = 6 + 12 * static_cast<unsigned>(records.size());
  u16(font, 0);
  u16(font, static_cast<unsigned>(records.size()));
  u16(font, strings);
  std::string pool;
  for (const auto& [platform, encoding, language, text] : records) {
    // Record fields: platform, encoding, language, name ID 4 (the full name), length, and the
    // text's offset in the pool.
    for (unsigned v : {unsigned(platform), unsigned(encoding), unsigned(language), 4u,
                       unsigned(text.size()), unsigned(pool.size())}) {
      u16(font, v);
    }
    pool += text;
  }
  font.insert(font.end(), pool.begin(), pool.end());
  return font;
}

TEST(TrueTypeFullName, PrefersWindowsUnicodeAndRejectsDamage) {
  // Platform 3 encoding 1 text is UTF-16 big-endian; the reader takes that record over the Mac one
  // and gives "Win".
  const std::string utf16be("\0W\0i\0n", 6);
  EXPECT_EQ(install::TrueTypeFullName(FontWithNames({{1, 0, 0, "Mac"}, {3, 1, 0x409, utf16be}})),
            "Win");
  EXPECT_EQ(install::TrueTypeFullName(FontWithNames({{1, 0, 0, "Mac Only"}})), "Mac Only");

  std::vector<uint8_t> font = FontWithNames({{1, 0, 0, "Cut"}});
  // Cutting two bytes leaves the last string incomplete, and the reader gives no name rather than
  // a partial one.
  font.resize(font.size() - 2);  // the string runs past the end
  EXPECT_EQ(install::TrueTypeFullName(font), std::nullopt);
  font.resize(20);  // the table directory itself is cut
  EXPECT_EQ(install::TrueTypeFullName(font), std::nullopt);
  EXPECT_EQ(install::TrueTypeFullName({}), std::nullopt);
}

// Reset by each FontChangeListener and read right after InstallFonts returns, without pumping
// messages.
int g_font_changes = 0;

LRESULT CALLBACK CountFontChanges(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_FONTCHANGE) ++g_font_changes;
  return DefWindowProcA(window, message, wparam, lparam);
}

// A hidden top-level window of this thread that counts WM_FONTCHANGE broadcasts.
class FontChangeListener {
 public:
  FontChangeListener() {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = CountFontChanges;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "EngineTestFontListener";
    // A later test's registration fails because the class exists; CreateWindowA still uses the
    // class from the first one.
    RegisterClassA(&window_class);
    window_ = CreateWindowA("EngineTestFontListener", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                            nullptr, GetModuleHandleA(nullptr), nullptr);
    g_font_changes = 0;
  }
  ~FontChangeListener() { DestroyWindow(window_); }

 private:
  HWND window_;
};

const char kNtFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

TEST(InstallFonts, CopiesMissingFontsOnlyAndRegistersEachCopy) {
  std::string real_font = enginetest::ExeFolder() + "\\testfont.ttf";
  // A real TrueType file is needed so the registry value name can come from its full name.
  ASSERT_TRUE(enginetest::Exists(real_font)) << "the build copies a Liberation font here";
  enginetest::HklmOverride hklm;
  ScratchFolder install_dir("fontsrc"), fonts("fonts");
  // The process ID makes the font file name differ between processes.
  const std::string ttf = "engfont" + std::to_string(GetCurrentProcessId()) + ".ttf";
  enginetest::CopyInto(real_font, install_dir / ttf);
  // Not a font: it is still copied and registered, under its file name since no full name can be
  // read from it.
  enginetest::WriteFile(install_dir / "bogus.fon", "not a font");
  enginetest::WriteFile(install_dir / "present.fnt", "new");
  // Already in the fonts folder, so it is neither copied nor registered and its old content stays.
  enginetest::WriteFile(fonts / "present.fnt", "old");
  // The hidden file and the one in a subfolder are left out of the listing, so they are never
  // copied.
  enginetest::WriteFile(install_dir / "hid.ttf", "hidden");
  SetFileAttributesA((install_dir / "hid.ttf").c_str(), FILE_ATTRIBUTE_HIDDEN);
  CreateDirectoryA((install_dir / "sub").c_str(), nullptr);
  enginetest::WriteFile(install_dir / "sub\\deep.ttf", "deeper");

  FontChangeListener listener;
  std::vector<std::string> names = sys::ListFolderFiles(install_dir.path(), sys::kFontMask);
  EXPECT_EQ(names, (std::vector<std::string>{"bogus.fon", ttf, "present.fnt"}));
  install::InstallFonts(install_dir.path(), fonts.path(), names);
  EXPECT_EQ(g_font_changes, 1);  // one broadcast for the two fonts added
  // Takes both copied fonts back out of the session's font table, so the run leaves none loaded.
  RemoveFontResourceA((fonts / ttf).c_str());
  RemoveFontResourceA((fonts / "bogus.fon").c_str());

  EXPECT_EQ(enginetest::ReadFile(fonts / ttf), enginetest::ReadFile(real_font));
  EXPECT_EQ(enginetest::ReadFile(fonts / "present.fnt"), "old");
  EXPECT_FALSE(enginetest::Exists(fonts / "hid.ttf"));
  EXPECT_FALSE(enginetest::Exists(fonts / "deep.ttf"));
  auto values = enginetest::ReadValues(hklm.Root(), kNtFontsKey);
  std::vector<std::pair<std::string, std::string>> registered;
  for (auto& [name, value] : values) registered.push_back({name, value.bytes});
  std::sort(registered.begin(), registered.end());
  // The TrueType font is registered under its full name plus " (TrueType)", the other under its
  // file name; each value is the file name with one closing NUL, hence the '\0' in the expected
  // strings.
  EXPECT_EQ(registered, (std::vector<std::pair<std::string, std::string>>{
                            {"Liberation Sans (TrueType)", ttf + '\0'},
                            {"bogus.fon", std::string("bogus.fon", 10)}}));
}

TEST(InstallFonts, WithoutFontsFolderNothingHappens) {
  enginetest::HklmOverride hklm;
  ScratchFolder install_dir("fontsrc");
  enginetest::WriteFile(install_dir / "a.fon", "font");
  FontChangeListener listener;
  // With no fonts folder the call returns without copying, registering or broadcasting.
  EXPECT_NO_THROW(install::InstallFonts(install_dir.path(), std::nullopt, {"a.fon"}));
  EXPECT_FALSE(enginetest::KeyPresent(hklm.Root(), kNtFontsKey));
  EXPECT_EQ(g_font_changes, 0);
}

}  // namespace
