// setup.exe with "Uninstall=Yes" and its uninstaller, end to end in the prefix: what the
// installation touches is snapshot before it, and after the removal only what must stay is left
// (a shared configuration value as it was, a library another program counts, a file changed
// since). Two installations are removed by one; a medium without the option records nothing.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <map>

#include "tests/common/dde_recorder.h"
#include "tests/e2e/driver/driver.h"
#include "tests/e2e/driver/process.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/support.h"

namespace e2e {
namespace {

// The folder passed to setup.exe with /dir=; the uninstaller is started there, and the fixture
// clears it before and after each test.
constexpr const char* kDir = "c:\\e2eremove";
// The uninstall entry the installation writes under HKLM; the tests read DisplayName,
// DisplayVersion and UninstallString from it.
constexpr const char* kEntry = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\STOCK";
// Values here are named by a library's full system-directory path and hold its use count as a
// REG_DWORD.
constexpr const char* kShared = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
// The libraries whose counts ForgetCounts clears and the second test checks; stockrt.dll, which
// Machine also records, is not among them.
const char* const kLibraries[] = {"mfcans32.dll", "ntwdblib.dll", "oc30.dll", "vcf132.ocx"};

using Snapshot = std::map<std::string, std::string>;

// Records the folder as "folder\" and each file below it, recursively, by its contents. A missing
// folder adds nothing, so if it appears later it shows up as a "+" difference.
void AddTree(Snapshot& s, const std::string& folder) {
  if (!FolderExists(folder)) return;
  s[folder + "\\"] = "folder";
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    // Skipping the self and parent entries keeps the recursion from looping.
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      AddTree(s, folder + "\\" + name);
    else
      s[folder + "\\" + name] = ReadFile(folder + "\\" + name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

void AddFile(Snapshot& s, const std::string& path) {
  if (FileExists(path)) s[path] = ReadFile(path);
}

// Records a key as "path\" = "key", each value as "path : name" = the type number, a space and the
// raw data, and its subkeys recursively. With only_value set, only that one value is recorded,
// with no key marker and no subkeys, so a shared key contributes just the entries this test cares
// about.
void AddKey(Snapshot& s, const std::string& path, const std::string& only_value = "") {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  if (only_value.empty()) s[path + "\\"] = "key";
  char name[1024];
  BYTE data[4096];
  // Enumeration stops at the first index that does not return ERROR_SUCCESS, which includes the
  // end of the list.
  for (DWORD i = 0;; ++i) {
    DWORD name_size = sizeof name, data_size = sizeof data, type = 0;
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS)
      break;
    if (only_value.empty() || only_value == name)
      s[path + " : " + name] =
          std::to_string(type) + " " + std::string(reinterpret_cast<char*>(data), data_size);
  }
  // Subkey names are collected first and recursed into only after the key is closed, so no handle
  // stays open across the recursion.
  std::vector<std::string> subkeys;
  // The loop condition skips subkeys altogether when a single value was asked for.
  for (DWORD i = 0; only_value.empty(); ++i) {
    DWORD name_size = sizeof name;
    if (RegEnumKeyExA(key, i, name, &name_size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    subkeys.push_back(name);
  }
  RegCloseKey(key);
  for (const std::string& sub : subkeys) AddKey(s, path + "\\" + sub);
}

// Everything the installation touches, in the registry and the file system.
Snapshot Machine() {
  Snapshot s;
  AddTree(s, kDir);
  AddTree(s, "C:\\TEMP\\NWD");
  AddKey(s, "Software\\NWD");
  AddKey(s, "SOFTWARE\\Borland");
  AddKey(s, kEntry);
  // For each library, both the file and its count value are recorded, so a count that changes or
  // appears shows up as a difference.
  const std::string sys = SystemDir();
  for (const char* lib :
       {"mfcans32.dll", "ntwdblib.dll", "oc30.dll", "vcf132.ocx", "stockrt.dll"}) {
    AddFile(s, sys + "\\" + lib);
    AddKey(s, kShared, sys + "\\" + lib);
  }
  AddFile(s, WindowsDir() + "\\stock.ini");
  AddFile(s, ShellFolder(CSIDL_FONTS) + "\\LiberationMono-Regular.ttf");
  AddKey(s, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", "Liberation Mono (TrueType)");
  AddFile(s, ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\software.lnk");
  return s;
}

// Lists "-name" for entries that are gone, "~name" for changed values and "+name" for new ones.
// For before {a:1, b:2} and after {b:3, c:4}, the sorted result is "+c", "-a", "~b", because '+' <
// '-' < '~'.
std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> out;
  for (const auto& [name, value] : before) {
    auto it = after.find(name);
    if (it == after.end())
      out.push_back("-" + name);
    else if (it->second != value)
      out.push_back("~" + name);
  }
  for (const auto& [name, value] : after)
    if (!before.count(name)) out.push_back("+" + name);
  // Sorting fixes the order, so the result can be compared with an expected vector.
  std::sort(out.begin(), out.end());
  return out;
}

// Creates kShared if needed and writes the count as a REG_DWORD; a failing ASSERT_EQ only returns
// from this function.
void SetCount(const std::string& library, DWORD count) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kShared, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, library.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&count), sizeof count);
  RegCloseKey(key);
}

// Removes only the count values of kLibraries; if the key is absent there is nothing to clear.
void ForgetCounts() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kShared, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (const char* lib : kLibraries) RegDeleteValueA(key, (SystemDir() + "\\" + lib).c_str());
  RegCloseKey(key);
}

// Returns the count as decimal text, or "none" when the key or the value is absent, so an absent
// count is told apart from zero.
std::string Count(const std::string& library) {
  HKEY key;
  DWORD count = 0, size = sizeof count;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kShared, 0, KEY_READ, &key) != ERROR_SUCCESS) return "none";
  const LONG code = RegQueryValueExA(key, library.c_str(), nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(&count), &size);
  RegCloseKey(key);
  return code == ERROR_SUCCESS ? std::to_string(count) : "none";
}

// The demo medium; with the option, "Uninstall=Yes" in [STOCK_Setup].
std::string Medium(const std::string& name, bool uninstall) {
  const std::string medium = ScratchDir(name);
  BuildMedium(medium);
  if (uninstall) {
    std::string inf = ReadFile(medium + "\\setup.inf");
    const std::string section = "[STOCK_Setup]\r\n";
    auto at = inf.find(section);
    if (at == std::string::npos) at = inf.find("[STOCK_Setup]\n");
    // The option goes on the line right after the header (the first newline after it), so it lands
    // in [STOCK_Setup] whether the file uses CRLF or LF.
    inf.insert(inf.find('\n', at) + 1, "Uninstall=Yes\r\n");
    WriteFile(medium + "\\setup.inf", inf);
  }
  return medium;
}

// Returns setup's exit code, or 9999 if it has not ended within three minutes; 9999 never equals
// the 0 the tests expect.
DWORD Install(const std::string& medium) {
  Process p(medium + "\\setup.exe",
            {"/verysilent", "/software=STOCK", "/user=Ann Smith", std::string("/dir=") + kDir},
            medium);
  if (!p.WaitExit(180000)) return 9999;
  return p.ExitCode();
}

// Same three-minute limit and 9999 as Install, started in the installation folder with the given
// arguments.
DWORD RunUninstaller(const std::vector<std::string>& args) {
  Process p(std::string(kDir) + "\\uninstall.exe", args, kDir);
  if (!p.WaitExit(180000)) return 9999;
  return p.ExitCode();
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Uninstall : public ::testing::Test {
 protected:
  // The constructor and the destructor both clear the installation, the counts and the entry, so a
  // failed test does not leak state into the next one.
  Uninstall() {
    ForgetInstallation(kDir);
    ForgetCounts();
    RegDeleteTree(HKEY_LOCAL_MACHINE, kEntry);
  }
  ~Uninstall() override {
    ForgetInstallation(kDir);
    ForgetCounts();
    RegDeleteTree(HKEY_LOCAL_MACHINE, kEntry);
  }
  testsupport::DdeRecorder progman;  // without it the group step starts a Program Manager
};

TEST_F(Uninstall, RemovalLeavesOnlyWhatWasThereOrWasChangedSince) {
  const std::string medium = Medium("uninstall-medium", true);
  // Before: another program's engine configuration and its copy of a shared library.
  HKEY engine;
  // This key and the ntwdblib count exist before the snapshot, so Machine records them and the
  // removal must leave them exactly as they were.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Borland\\Database Engine", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &engine, nullptr),
            ERROR_SUCCESS);
  // Nine bytes: the eight characters of "c:\other" plus the terminating null.
  RegSetValueExA(engine, "DLLPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>("c:\\other"), 9);
  RegCloseKey(engine);
  const std::string ntwdblib = SystemDir() + "\\ntwdblib.dll";
  WriteFile(ntwdblib, "another program's library");
  // One use by the other program; the installation raises it to 2 (checked below) and the removal
  // should bring it back to 1.
  SetCount(ntwdblib, 1);
  const Snapshot before = Machine();

  ASSERT_EQ(Install(medium), 0u);
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").value_or(""), "Stock Keeper");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayVersion").value_or(""), "Version 2.1");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, kEntry, "UninstallString").value_or(""),
            std::string("\"") + kDir + "\\uninstall.exe\" /uninstall");
  EXPECT_EQ(Count(ntwdblib), "2");
  const std::string oc30 = SystemDir() + "\\oc30.dll";
  EXPECT_EQ(Count(oc30), "1");
  // With the count at 2, the uninstaller only decrements oc30 to 1 and keeps the file. Since
  // neither the file nor its count existed before, both appear as "+" differences.
  SetCount(oc30, 2);  // another program's installation counts it too
  const std::string changed = std::string(kDir) + "\\data\\stock.dat";
  // A file written after the installation is kept, and with it the installation folder and its
  // data subfolder.
  WriteFile(changed, "the user's own data");

  const std::string log = ScratchDir("uninstall-log") + "\\uninstall.log";
  EXPECT_EQ(RunUninstaller({"/uninstall", "/verysilent", "/log=" + log}), 0u);
  // The running uninstaller is deleted by its temporary copy once it has ended.
  EXPECT_TRUE(WaitUntil([] { return !FileExists(std::string(kDir) + "\\uninstall.exe"); }, 30000));

  // These five additions are the only allowed differences; DLLPATH, ntwdblib and its count must
  // match the earlier snapshot exactly.
  const std::vector<std::string> expected = {
      "+" + oc30,
      "+" + std::string(kShared) + " : " + oc30,
      "+" + std::string(kDir) + "\\",
      "+" + std::string(kDir) + "\\data\\",
      "+" + changed,
  };
  EXPECT_EQ(Differences(before, Machine()), expected);
  EXPECT_EQ(Count(oc30), "1");
  const std::string text = ReadFile(log);
  const std::vector<std::string> lines = {
      "kept " + changed + ": changed since the installation",
      "restored HKLM\\SOFTWARE\\Borland\\Database Engine DLLPATH",
      "kept " + ntwdblib + ": 1 user left",
      std::string("program group command: [DeleteGroup(\"Stock Keeper\")]"),
      std::string("unregistered ") + SystemDir() + "\\vcf132.ocx",
      std::string("deleted HKLM\\") + kEntry,
      std::string("exit code 0")};
  // Each line only has to appear somewhere in the log; on failure the missing line and the whole
  // log are printed.
  for (const std::string& line : lines) EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
  bool group_deleted = false;
  // It is enough for any recorded Program Manager command to contain the group deletion.
  for (const std::string& command : progman.Commands())
    group_deleted = group_deleted || Has(command, "[DeleteGroup(\"Stock Keeper\")]");
  EXPECT_TRUE(group_deleted);
}

TEST_F(Uninstall, TwoInstallationsAreRemovedByOneAndWithoutTheOptionNothingIsRecorded) {
  // Taken before any installation, so after two installations and one removal nothing may differ.
  const Snapshot before = Machine();
  const std::string medium = Medium("uninstall-twice", true);
  ASSERT_EQ(Install(medium), 0u);
  ASSERT_EQ(Install(medium), 0u);
  // Each installation adds one use, so two installations give a count of 2.
  for (const char* lib : kLibraries) EXPECT_EQ(Count(SystemDir() + "\\" + lib), "2") << lib;
  EXPECT_EQ(RunUninstaller({"/uninstall", "/silent"}), 0u);
  // The folder disappearing marks the end of the removal.
  EXPECT_TRUE(WaitUntil([] { return !FolderExists(kDir); }, 30000));
  EXPECT_EQ(Differences(before, Machine()), std::vector<std::string>{});

  // Without the option there is no record, no uninstaller, no entry and no shared-library counts
  // at all.
  ASSERT_EQ(Install(Medium("uninstall-without", false)), 0u);
  EXPECT_FALSE(FileExists(std::string(kDir) + "\\uninstall.rec"));
  EXPECT_FALSE(FileExists(std::string(kDir) + "\\uninstall.exe"));
  EXPECT_FALSE(RegString(HKEY_LOCAL_MACHINE, kEntry, "DisplayName").has_value());
  for (const char* lib : kLibraries) EXPECT_EQ(Count(SystemDir() + "\\" + lib), "none") << lib;
}

TEST_F(Uninstall, TheQuestionAndTheClosingMessage) {
  ASSERT_EQ(Install(Medium("uninstall-asked", true)), 0u);
  {
    // Scoped so that this process has ended before the second one starts; answering No ends it
    // with exit code 3 and leaves the program installed.
    Process p(std::string(kDir) + "\\uninstall.exe", {"/uninstall"}, kDir);
    MsgBox box = WaitMessageBox(p.Id());
    EXPECT_EQ(box.text, "Remove Stock Keeper and all of its components?");
    Answer(box, "No");
    ASSERT_TRUE(p.WaitExit(15000));
    EXPECT_EQ(p.ExitCode(), 3u);
  }
  EXPECT_TRUE(FileExists(std::string(kDir) + "\\stock.exe"));
  Process p(std::string(kDir) + "\\uninstall.exe", {"/uninstall"}, kDir);
  Answer(WaitMessageBox(p.Id()), "Yes");
  // The longer wait covers the removal itself, which runs between the answer and the closing
  // message.
  MsgBox done = WaitMessageBox(p.Id(), 120000);
  EXPECT_EQ(done.text, "Stock Keeper was removed from your computer.");
  Answer(done, "OK");
  ASSERT_TRUE(p.WaitExit(15000));
  EXPECT_EQ(p.ExitCode(), 0u);
  EXPECT_TRUE(WaitUntil([] { return !FolderExists(kDir); }, 30000));
}

}  // namespace
}  // namespace e2e
