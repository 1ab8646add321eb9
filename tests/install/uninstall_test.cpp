// Installation with "Uninstall=Yes" and its removal, against the real registry (a redirected
// HKEY_LOCAL_MACHINE), files, DDE and self-registering libraries: the machine is compared with a
// snapshot taken before the installation. Without the option nothing is recorded or counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/exception.h"
#include "tests/install/sequence_fixture.h"
#include "uninstall/remover.h"

namespace {

using enginetest::Exists;
using enginetest::ReadFile;
using enginetest::WriteFile;

// Everything below a key or a folder: "path" -> type and bytes, or content and time.
using Snapshot = std::map<std::string, std::string>;

// Adds the key itself as "path\" -> "key", each value as "path | name" -> "type:bytes", then each
// subkey in turn; a key that cannot be opened adds nothing. Called with "" the root is stored as
// "\" and its subkeys as "SOFTWARE\" and so on.
void DumpKey(HKEY parent, const std::string& path, Snapshot& out) {
  HKEY key;
  if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  out[path + "\\"] = "key";
  char name[512];
  BYTE data[4096];
  for (DWORD i = 0;; ++i) {
    DWORD name_size = sizeof name, data_size = sizeof data, type = 0;
    // Enumeration stops at the first failure, so a value whose name or data does not fit these
    // buffers ends the listing of this key's values.
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS)
      break;
    out[path + " | " + name] =
        std::to_string(type) + ":" + std::string(reinterpret_cast<char*>(data), data_size);
  }
  // Subkey names are collected and this handle is closed before descending, because each recursion
  // reopens its key from the parent by full path.
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    DWORD name_size = sizeof name;
    if (RegEnumKeyExA(key, i, name, &name_size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    subkeys.push_back(name);
  }
  RegCloseKey(key);
  // An empty path means the root, so top-level names get no leading backslash.
  for (const std::string& sub : subkeys)
    DumpKey(parent, path.empty() ? sub : path + "\\" + sub, out);
}

// Folders are stored as "path\" -> "folder" and files as content plus " @" and the low half of the
// last write time, so a rewrite with the same content can still show as changed; a missing folder
// adds nothing.
void DumpFolder(const std::string& folder, Snapshot& out) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      out[path + "\\"] = "folder";
      DumpFolder(path, out);
    } else {
      out[path] = ReadFile(path) + " @" + std::to_string(found.ftLastWriteTime.dwLowDateTime);
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// What differs between two snapshots, one line per name: "+name", "-name" or "~name".
std::vector<std::string> Differences(const Snapshot& before, const Snapshot& after) {
  // Names the filter rejects are ignored on both sides, so they never appear as "+", "-" or "~".
  std::vector<std::string> out;
  // Wine's shell notes its profile folder in the redirected HKEY_LOCAL_MACHINE when asked for
  // the desktop, and the fixture keeps its installation log: none of the installation's doing.
  auto ours = [](const std::string& name) {
    return name.find("\\ProfileList") == std::string::npos &&
           name.find("\\install.log") == std::string::npos;
  };
  for (const auto& [name, value] : before) {
    if (!ours(name)) continue;
    auto it = after.find(name);
    if (it == after.end())
      out.push_back("-" + name);
    else if (it->second != value)
      out.push_back("~" + name);
  }
  for (const auto& [name, value] : after)
    if (ours(name) && !before.count(name)) out.push_back("+" + name);
  // The before pass yields "-" and "~" lines and the after pass "+" lines; sorting merges them by
  // prefix, then name ('+' < '-' < '~'), e.g. {"~a", "-b", "+c"} becomes {"+c", "-b", "~a"}, so
  // the result can be compared with a sorted expected list.
  std::sort(out.begin(), out.end());
  return out;
}

// Records each (done, total) report of a removal, so Remove can check that the last one has done
// equal to total.
class Steps : public uninstall::RemovalProgress {
 public:
  void Step(std::size_t done, std::size_t total) override { steps.emplace_back(done, total); }
  std::vector<std::pair<std::size_t, std::size_t>> steps;
};

const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

class Uninstall : public enginetest::Sequence {
 protected:
  // These keys exist before the installation starts, so they are part of every "before" snapshot
  // and are never reported as added or removed.
  Uninstall() {
    // What every Windows has.
    EXPECT_TRUE(hklm->MakeKey("SOFTWARE"));
    EXPECT_TRUE(hklm->MakeKey(kFontsKey));
    EXPECT_TRUE(hklm->MakeKey(uninstall::kUninstallKeyRoot));
    // Names the subkey of the uninstall root that the entry test reads, kUninstallKeyRoot\STOCK.
    run.request.software_key = "STOCK";
    run.request.uninstall = true;
    MakeMedium();
  }

  std::string Dir() const { return run.request.install_dir; }
  // "/" binds tighter than "+", so the name is appended to the joined sys path.
  std::string Sys(const std::string& name) { return root / "sys\\" + name; }

  // Takes the whole redirected HKEY_LOCAL_MACHINE and the whole scratch root, so any change the
  // installation or the removal makes below either one shows up in Differences.
  Snapshot Machine() {
    Snapshot snapshot;
    DumpKey(hklm->Root(), "", snapshot);
    DumpFolder(root.path(), snapshot);
    return snapshot;
  }

  // Stores a REG_DWORD count under the shared-library key, named by the library's full path,
  // creating the key if needed; this is how a test poses as another program's installation.
  void SetCount(const std::string& library, DWORD count) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(hklm->Root(), uninstall::kSharedDllsKey, 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, library.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&count),
                   sizeof count);
    RegCloseKey(key);
  }
  // Gives "none" when the value is missing, otherwise the first four stored bytes read as a DWORD,
  // e.g. "2".
  std::string Count(const std::string& library) {
    enginetest::StoredValue value;
    if (!enginetest::ReadValue(hklm->Root(), uninstall::kSharedDllsKey, library, value))
      return "none";
    return std::to_string(*reinterpret_cast<const DWORD*>(value.bytes.data()));
  }

  // Redirects the removal's folders into the scratch root (plus C:\TEMP) and reads the record from
  // the installation folder; a missing record fails the test and returns an empty Outcome.
  uninstall::Outcome Remove() {
    uninstall::Places places = uninstall::MachinePlaces(Dir());
    places.folders = {root / "win", root / "desk", root / "fonts", "C:\\TEMP"};
    places.system_dir = root / "sys";
    const std::optional<uninstall::Record> record = uninstall::ReadRecordOf(Dir());
    EXPECT_TRUE(record.has_value());
    if (!record) return {};
    Steps progress;
    uninstall::Outcome outcome = uninstall::RemoveInstallation(Dir(), *record, places, progress);
    EXPECT_FALSE(progress.steps.empty());
    if (!progress.steps.empty()) {
      EXPECT_EQ(progress.steps.back().first, progress.steps.back().second);
    }
    return outcome;
  }
};

// With the option off there must be no record, no uninstaller copy, and no difference naming a
// shared count or the uninstall entry.
TEST_F(Uninstall, WithoutTheOptionNothingIsRecordedOrCounted) {
  run.request.uninstall = false;
  const Snapshot before = Machine();
  Install();
  EXPECT_FALSE(Exists(Dir() + "\\uninstall.rec"));
  EXPECT_FALSE(Exists(Dir() + "\\uninstall.exe"));
  for (const std::string& line : Differences(before, Machine())) {
    EXPECT_EQ(line.find("SharedDLLs"), std::string::npos) << line;
    EXPECT_EQ(line.find("Uninstall"), std::string::npos) << line;
  }
}

TEST_F(Uninstall, TheEntryNamesTheSoftwareAndItsUninstaller) {
  Install();
  const std::string key = std::string(uninstall::kUninstallKeyRoot) + "\\STOCK";
  auto text = [&](const char* name) { return enginetest::ReadString(hklm->Root(), key, name); };
  EXPECT_EQ(text("DisplayName"), "Stock");
  EXPECT_EQ(text("DisplayVersion"), "2.1");
  EXPECT_EQ(text("Publisher"), "Pell Software");
  EXPECT_EQ(text("InstallLocation"), Dir());
  EXPECT_EQ(text("DisplayIcon"), Dir() + "\\stock.exe");
  // The uninstaller path is quoted so spaces in the folder survive; the quiet form only adds
  // "/silent".
  EXPECT_EQ(text("UninstallString"), "\"" + Dir() + "\\uninstall.exe\" /uninstall");
  EXPECT_EQ(text("QuietUninstallString"), "\"" + Dir() + "\\uninstall.exe\" /uninstall /silent");
  enginetest::StoredValue size;
  ASSERT_TRUE(enginetest::ReadValue(hklm->Root(), key, "EstimatedSize", size));
  EXPECT_EQ(size.type, static_cast<DWORD>(REG_DWORD));
  // The uninstaller copy (this test program) dominates the files written.
  const uint64_t bytes = ReadFile(Dir() + "\\uninstall.exe").size();
  // The size is in KiB, so it must be at least the uninstaller's own bytes / 1024, e.g. 2,500,000
  // bytes gives at least 2441.
  EXPECT_GE(*reinterpret_cast<const DWORD*>(size.bytes.data()), bytes / 1024);
  for (const char* name : {"NoModify", "NoRepair"}) {
    enginetest::StoredValue flag;
    ASSERT_TRUE(enginetest::ReadValue(hklm->Root(), key, name, flag)) << name;
    // A REG_DWORD of 1 is stored little-endian as the four bytes 01 00 00 00.
    EXPECT_EQ(flag.bytes, std::string("\1\0\0\0", 4)) << name;
  }
  // One installation counts each shared library once.
  for (const char* name : {"mfcans32.dll", "ntwdblib.dll", "oc30.dll", "vcf132.ocx"})
    EXPECT_EQ(Count(Sys(name)), "1") << name;
}

// The fixture's own medium and three things a removal must leave: a shared configuration value
// that was there before (restored), a library another program counts too (kept, still
// registered), a file changed since the installation (kept and reported), and a file that the
// installation replaced (left as it is now).
TEST_F(Uninstall, RemovalLeavesTheMachineAsItWasButForWhatItMustKeep) {
  // A value present before installation; the removal must put it back, checked at the end.
  enginetest::SetString(hklm->Root(), "SOFTWARE\\Borland\\Database Engine", "DLLPATH", "c:\\other");
  WriteFile(root / "win\\stock.ini", "the user's settings");
  WriteFile(root / "src\\stock.ini", "medium settings");
  run.request.file_lines.push_back("2=%WINDIR%\\stock.ini");
  const Snapshot before = Machine();

  Install();
  ASSERT_TRUE(Exists(Sys("vcf132.ocx.registered")));
  // Raising the count after installing means the removal only decrements it to 1 and must leave
  // the library and its registration.
  SetCount(Sys("oc30.dll"), 2);  // another program's installation counts it too
  // Written after installing, so the removal keeps it, reports it in kept, and cannot remove the
  // folder.
  WriteFile(Dir() + "\\data\\stock.dat", "the user's data");

  const uninstall::Outcome outcome = Remove();
  EXPECT_EQ(outcome.title, "Stock");
  EXPECT_EQ(outcome.faults, std::vector<std::string>{});
  EXPECT_EQ(outcome.kept, std::vector<std::string>{Dir() + "\\data\\stock.dat"});
  EXPECT_FALSE(outcome.restart_needed);
  EXPECT_TRUE(outcome.folder_left);

  // Everything here survives on purpose: the shared key and its count for oc30.dll, the library
  // and its registration mark, the installation folder holding the user's data, and the
  // Windows-folder stock.ini, which still holds the medium's version.
  const std::string shared = std::string(uninstall::kSharedDllsKey);
  std::vector<std::string> expected{
      "+" + shared + " | " + Sys("oc30.dll"),
      "+" + shared + "\\",
      "+" + Dir() + "\\",
      "+" + Dir() + "\\data\\",
      "+" + Dir() + "\\data\\stock.dat",
      "+" + Sys("oc30.dll"),
      "+" + Sys("oc30.dll.registered"),
      "~" + root.path() + "\\win\\stock.ini",
  };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Differences(before, Machine()), expected);
  EXPECT_EQ(Count(Sys("oc30.dll")), "1");
  EXPECT_EQ(ReadFile(root / "win\\stock.ini"), "medium settings");
  EXPECT_EQ(enginetest::ReadString(hklm->Root(), "SOFTWARE\\Borland\\Database Engine", "DLLPATH"),
            "c:\\other");
  const std::vector<std::string> executes = progman.WaitForExecutes(2);
  ASSERT_EQ(executes.size(), 2u);
  // The explicit length keeps the closing NUL, which a plain literal would drop: 22 characters, CR
  // LF and NUL make 25.
  EXPECT_EQ(executes[1], std::string("[DeleteGroup(\"Stock\")]\r\n\0", 25));
}

// Two installations over one folder raise each count to 2; one removal must take both back to
// nothing and leave no difference at all.
TEST_F(Uninstall, TwoInstallationsOverOneFolderAreRemovedByOneRemoval) {
  const Snapshot before = Machine();
  Install();
  Install();
  EXPECT_EQ(Count(Sys("oc30.dll")), "2");
  EXPECT_EQ(Count(Sys("ntwdblib.dll")), "2");
  const uninstall::Outcome outcome = Remove();
  EXPECT_EQ(outcome.faults, std::vector<std::string>{});
  EXPECT_EQ(outcome.kept, std::vector<std::string>{});
  EXPECT_FALSE(outcome.folder_left);
  EXPECT_EQ(Differences(before, Machine()), std::vector<std::string>{});
  EXPECT_FALSE(Exists(Sys("oc30.dll.registered")));  // unregistered before it went
}

// The record is written as the installation goes: one that stops late is removed all the same.
TEST_F(Uninstall, AFailedInstallationIsRemovedToo) {
  // The extra staged file makes Install throw EInOutError; the file is already in the temporary
  // folder, so the record must cover what was done before the throw.
  MakeMedium({Stage("extra.txt", "left over")});
  const Snapshot before = Machine();
  EXPECT_THROW(Install(), EInOutError);
  ASSERT_TRUE(Exists(std::string(enginetest::kTempFolder) + "\\extra.txt"));
  const uninstall::Outcome outcome = Remove();
  EXPECT_EQ(outcome.faults, std::vector<std::string>{});
  EXPECT_EQ(Differences(before, Machine()), std::vector<std::string>{});
  EXPECT_FALSE(Exists(enginetest::kTempFolder));
}

}  // namespace
