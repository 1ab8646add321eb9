// Targets of <key>_Files lines: macros, folder parts and the "Unable to create directory" rule.
#include "inf/files_entry.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// These are the three folders that %INSDIR%, %WINDIR% and %SYSDIR% become in the cases below.
const FolderMacros kFolders{"c:\\stock", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"};

// A macro is expanded only at the very start and without regard to case, and no separator is
// added, so "%INSDIR%stock.ini" gives "c:\\stockstock.ini". The target is the text after the first
// "=", with blanks and "\r" trimmed. A line with no "=" is kept whole.
TEST(FilesEntryTest, TargetsExpandMacrosOnlyAtTheStart) {
  struct Case {
    const char* line;
    const char* want;
  } cases[] = {
      {"1=%insdir%\\data\\stock.dat", "c:\\stock\\data\\stock.dat"},
      {"2=%SYSDIR%\\stockrt.dll", "C:\\WINDOWS\\SYSTEM\\stockrt.dll"},
      {"3=%INSDIR%stock.ini", "c:\\stockstock.ini"},
      {"4=d:\\%INSDIR%\\x.dat", "d:\\%INSDIR%\\x.dat"},
      {" \t5=%WinDir%\\a.ini\r", "C:\\WINDOWS\\a.ini"},
      {"no equals sign", "no equals sign"},
      {"6=a=b", "a=b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandFolderMacros(ListedTarget(c.line), kFolders), c.want) << c.line;
  EXPECT_EQ(ListedTarget("  \t "), "");
}

// The exists callback answers from the set below, and the create callback records folders in the
// order they are made, parents first.
TEST(FilesEntryTest, MakeFolderPathRefusesWhatTheInstallerRefuses) {
  struct Case {
    const char* folder;
    bool ok;
    std::vector<std::string> created;
  } cases[] = {
      {"", false, {}},                                   // bare file name
      {"data\\", false, {}},                             // relative, missing level
      {"c:\\stock\\data\\", true, {"c:\\stock\\data"}},  // parent exists
      {"c:\\new\\deep\\", true, {"c:\\new", "c:\\new\\deep"}},
      {"c:\\", true, {}},
      {"ab\\cd\\", true, {"ab\\cd"}},  // levels of 2 characters stop the climb
      {"\\top\\", true, {"\\top"}},    // root of the current drive
      {"x\\data\\", true, {"x\\data"}},
  };
  const std::set<std::string> existing{"c:\\stock"};
  for (const auto& c : cases) {
    std::vector<std::string> created;
    const bool ok = MakeFolderPath(
        c.folder, [&](const std::string& p) { return existing.count(p) > 0; },
        [&](const std::string& p) { created.push_back(p); });
    EXPECT_EQ(ok, c.ok) << c.folder;
    // The created folders are checked only on success; the failing cases expect nothing.
    if (ok) {
      EXPECT_EQ(created, c.created) << c.folder;
    }
  }
}

}  // namespace
