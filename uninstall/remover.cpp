/*
 * Takes an installation back on the machine. ReadRecordOf loads and parses the record, and
 * MachinePlaces builds the Places from the system's own folders. RemoveInstallation reports the
 * record's refused lines, puts the entries in RemovalOrder, judges each one and hands the accepted
 * ones to a Remover, which logs every step and collects faults, kept files and the need to restart
 * in an Outcome. The record, uninstaller and installation folder go after all entries, and the
 * installed programs' entry goes last, only when its InstallLocation names this folder.
 */
#include "uninstall/remover.h"

#include <windows.h>

#include <cstdio>  // fopen: the record is read as the font files are
#include <algorithm>

#include "install/engine_config.h"
#include "install/install_log.h"
#include "install/install_paths.h"
#include "install/system_folders.h"
#include "sys/dde_client.h"
#include "sys/file_ops.h"
#include "sys/library.h"
#include "sys/registry.h"

namespace uninstall {
namespace {

using install::Log;
using install::SystemError;

// Upper case in the system's code page, used only to match Control paths against Shared paths.
std::string Upper(std::string text) {
  if (!text.empty()) CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

std::string WithoutSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  return path;
}

// Both "not found" codes mean nothing is left to take back; callers log them instead of reporting
// a fault.
bool IsGone(unsigned long code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// Acts on one judged entry at a time. Control lines only remember their path in registered_, so a
// Shared line unregisters its library only when its Control line came earlier in the removal
// order, that is, later in the record. places_ and outcome_ are references and must outlive the
// Remover.
class Remover {
 public:
  Remover(const std::string& install_dir, const Places& places, Outcome& outcome)
      : install_dir_(install_dir), places_(places), outcome_(outcome) {}

  void Take(const Entry& e) {
    switch (e.kind) {
      // Product lines are handled separately, by RemoveProgramsEntry.
      case Kind::Product: break;
      case Kind::Folder: return Folder(e.path);
      case Kind::File: return File(e);
      case Kind::RegKey: return Key(e.key);
      case Kind::RegValue: return Value(e);
      case Kind::Group: return Group(e.name);
      case Kind::Font: return Font(e.path);
      case Kind::Control: registered_.push_back(Upper(e.path)); break;
      case Kind::Shared: return Shared(e);
    }
  }

  // One notice for all fonts, as the installation sent one.
  void Finish() {
    // The broadcast does not wait for windows that are hung, and the wait per window is limited to
    // 1000 ms.
    if (fonts_removed_)
      SendMessageTimeoutA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG, 1000, nullptr);
  }

 private:
  // Every fault is both logged and listed in the outcome.
  void Fault(const std::string& text) {
    Log("fault: " + text);
    outcome_.faults.push_back(text);
  }

  // A folder below the place the path lies in that is a link (a junction planted since the
  // installation) would take the removal somewhere else.
  bool CrossesLink(const std::string& path) const {
    // Only the folders between a root and the path are tested. With root "C:\App" and path
    // "C:\App\sub\x.dll", only "C:\App\sub" is looked at; neither the root nor the last component
    // is checked.
    std::vector<std::string> roots = places_.folders;
    roots.push_back(install_dir_);
    for (const std::string& root : roots) {
      const std::string base = WithoutSeparator(root);
      if (!IsAtOrBelow(path, base)) continue;
      // cut starts at the separator after the root, and each find moves it to the next separator;
      // the text before it is one intermediate folder.
      for (size_t cut = base.size(); (cut = path.find('\\', cut + 1)) != std::string::npos;) {
        const DWORD attributes = GetFileAttributesA(path.substr(0, cut).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
          return true;
      }
    }
    return false;
  }

  bool OwnFile(const std::string& path) const {
    return SamePath(path, install_dir_ + "\\" + kRecordFileName) ||
           SamePath(path, install_dir_ + "\\" + kUninstallerFileName);
  }

  // False when the file differs from what the installation left: it is kept and listed.
  bool Unchanged(const std::string& path, const FileState& recorded) {
    FileState now;
    // A file whose size and time cannot be read is treated as unchanged and goes on to deletion.
    if (!sys::FileSizeAndTime(path, now.size, now.time)) return true;
    if (now == recorded) return true;
    Log("kept " + path + ": changed since the installation");
    outcome_.kept.push_back(path);
    return false;
  }

  void DeleteOrSchedule(const std::string& path) {
    // Read-only is cleared first, because Windows does not delete a read-only file.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
      SetFileAttributesA(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    // A file held for a moment (a virus scanner, the shell reading a program's icon) is tried
    // again for about a second before it is put off to the next start of Windows.
    unsigned long code = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (sys::RemoveFile(path)) return Log("deleted " + path);
      code = GetLastError();
      // Only sharing and access errors are worth waiting for; any other error ends the retries at
      // once.
      if (code != ERROR_SHARING_VIOLATION && code != ERROR_ACCESS_DENIED) break;
      Sleep(100);
    }
    // code holds the error of the last attempt.
    if (IsGone(code)) return Log("gone already: " + path);
    // A file still locked after ten tries is marked for deletion at the next start of Windows,
    // which sets restart_needed; if that marking fails, the file becomes a fault instead.
    if ((code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED) &&
        MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) {
      outcome_.restart_needed = true;
      return Log("in use: " + path + " is deleted at the next start of Windows");
    }
    Fault("cannot delete " + path + ": " + SystemError(code));
  }

  void Folder(const std::string& path) {
    // The installation folder itself goes in RemoveOwnFiles, after the record and the uninstaller.
    if (SamePath(WithoutSeparator(path), install_dir_)) return;  // last of all
    if (CrossesLink(path)) return Fault("not removed " + path + ": a link on its way");
    // RemoveFolder gives 0 or the system error. A folder that still holds content is logged rather
    // than reported as a fault, so files added later keep their folder.
    const unsigned long code = sys::RemoveFolder(path);
    if (code == 0) return Log("removed folder " + path);
    if (IsGone(code)) return Log("gone already: " + path);
    if (code == ERROR_DIR_NOT_EMPTY) return Log("kept folder " + path + ": not empty");
    Fault("cannot remove folder " + path + ": " + SystemError(code));
  }

  void File(const Entry& e) {
    // The checks run in this order: the record and uninstaller wait for RemoveOwnFiles, a link on
    // the way refuses, and a missing file is only logged. A file that existed before is kept as it
    // is now, without its earlier content coming back, and a changed file is kept; anything left
    // is deleted.
    if (OwnFile(e.path)) return;  // last of all
    if (CrossesLink(e.path)) return Fault("not deleted " + e.path + ": a link on its way");
    if (!sys::FileExists(e.path)) return Log("gone already: " + e.path);
    if (e.existed) return Log("kept " + e.path + ": it was there before the installation");
    if (Unchanged(e.path, e.state)) DeleteOrSchedule(e.path);
  }

  // The key is opened for reading only to count its subkeys and values, and a key holding either
  // is kept. A failed open other than not-found carries its code to the fault, and the handle is
  // closed before deleting.
  void Key(const std::string& path) {
    sys::RegKey key;
    LONG code = key.Open(HKEY_LOCAL_MACHINE, path, KEY_READ);
    if (IsGone(code)) return Log("gone already: key HKLM\\" + path);
    DWORD subkeys = 0, values = 0;
    if (code == ERROR_SUCCESS)
      code = RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                              &values, nullptr, nullptr, nullptr, nullptr);
    key.Close();
    if (code == ERROR_SUCCESS && (subkeys != 0 || values != 0))
      return Log("kept key HKLM\\" + path + ": not empty");
    if (code == ERROR_SUCCESS) code = RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str());
    if (code == ERROR_SUCCESS) return Log("deleted key HKLM\\" + path);
    Fault("cannot delete key HKLM\\" + path + ": " + SystemError(code));
  }

  // With a previous value, the old type and raw bytes are written back instead of deleting;
  // without one, the value is deleted, and a value or key already missing is only logged.
  void Value(const Entry& e) {
    const std::string where = "HKLM\\" + e.key + " " + e.name;
    sys::RegKey key;
    LONG code = key.Open(HKEY_LOCAL_MACHINE, e.key, KEY_SET_VALUE);
    if (IsGone(code)) return Log("gone already: key of " + where);
    if (code == ERROR_SUCCESS) {
      if (e.previous) {
        code = RegSetValueExA(key.Get(), e.name.c_str(), 0, e.previous->type,
                              reinterpret_cast<const BYTE*>(e.previous->data.data()),
                              static_cast<DWORD>(e.previous->data.size()));
        if (code == ERROR_SUCCESS) return Log("restored " + where);
      } else {
        code = RegDeleteValueA(key.Get(), e.name.c_str());
        if (code == ERROR_SUCCESS) return Log("deleted value " + where);
        if (IsGone(code)) return Log("gone already: " + where);
      }
    }
    // Reached after a failed open, restore or delete; code holds that failure.
    Fault("cannot take back " + where + ": " + SystemError(code));
  }

  void Group(const std::string& name) {
    // As the installation: "PROGMAN" with an empty topic, results not awaited.
    sys::DdeConversation conversation;
    if (!conversation.SetLink("PROGMAN", ""))
      return Log("group " + name + " not deleted: no Program Manager answers");
    conversation.ExecuteMacro("[DeleteGroup(\"" + name + "\")]\r\n");
    Log("program group command: [DeleteGroup(\"" + name + "\")]");
  }

  void Font(const std::string& path) {
    if (RemoveFontResourceA(path.c_str())) Log("font unloaded: " + path);
    // Set even when the font was not loaded, so Finish still broadcasts the change.
    fonts_removed_ = true;
  }

  // Each Shared line removes one user from the DWORD under SharedDLLs that is named by the full
  // path. A count of 2 becomes 1 and the library stays; a count of 1 reaches 0, the value is
  // deleted, and the File rules apply, with unregistration first when a matching Control line was
  // taken. A missing value, a non-DWORD value or a count already at 0 leaves everything as it is.
  void Shared(const Entry& e) {
    sys::RegKey key;
    // size allows the four bytes of count, so a longer value fails the query and the library is
    // kept.
    DWORD count = 0, type = 0, size = sizeof count;
    LONG code = key.Open(HKEY_LOCAL_MACHINE, kSharedDllsKey, KEY_QUERY_VALUE | KEY_SET_VALUE);
    if (code == ERROR_SUCCESS)
      code = RegQueryValueExA(key.Get(), e.path.c_str(), nullptr, &type,
                              reinterpret_cast<BYTE*>(&count), &size);
    if (code != ERROR_SUCCESS || type != REG_DWORD || count == 0)
      return Log("kept " + e.path + ": no count of its users");
    if (--count > 0) {
      RegSetValueExA(key.Get(), e.path.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                     sizeof count);
      return Log("kept " + e.path + ": " + std::to_string(count) +
                 (count == 1 ? " user" : " users") + " left");
    }
    RegDeleteValueA(key.Get(), e.path.c_str());
    Log("shared library " + e.path + ": no users left");
    if (e.existed) return Log("kept " + e.path + ": it was there before the installation");
    if (!sys::FileExists(e.path)) return Log("gone already: " + e.path);
    // Unchanged has already logged and listed a changed library, which then stays registered and
    // on disk.
    if (!Unchanged(e.path, e.state)) return;
    if (std::find(registered_.begin(), registered_.end(), Upper(e.path)) != registered_.end())
      Unregister(e.path);
    DeleteOrSchedule(e.path);
  }

  // Load gives 0 or the system error. DllUnregisterServer runs in this process, and a failing
  // HRESULT is reported as eight hex digits.
  void Unregister(const std::string& path) {
    sys::Library library;
    if (unsigned long code = library.Load(path); code != 0)
      return Fault("cannot load " + path + ": " + SystemError(code));
    using UnregisterFn = HRESULT(STDAPICALLTYPE*)();
    // Converted through void* because Entry returns a generic function pointer.
    auto entry = reinterpret_cast<UnregisterFn>(
        reinterpret_cast<void*>(library.Entry("DllUnregisterServer")));
    if (entry == nullptr) return Fault("no DllUnregisterServer in " + path);
    if (HRESULT result = entry(); FAILED(result)) {
      char code[16];
      wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
      return Fault("unregistration of " + path + " failed: HRESULT " + code);
    }
    Log("unregistered " + path);
  }

  std::string install_dir_;
  const Places& places_;
  Outcome& outcome_;
  std::vector<std::string> registered_;
  bool fonts_removed_ = false;
};

// The entry in the installed programs goes only when it names this installation: a forged
// record cannot take another program off the list.
void RemoveProgramsEntry(const std::string& install_dir, const std::optional<Entry>& product,
                         Outcome& outcome) {
  // Judge is given empty Places because a Product entry is judged only by its key and title.
  if (!product || !Judge(*product, {}).empty()) return;
  const std::string path = std::string(kUninstallKeyRoot) + "\\" + product->key;
  sys::RegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, path, KEY_QUERY_VALUE) != ERROR_SUCCESS) return;
  // The buffer is one byte longer than size allows and starts zeroed, so a string stored without
  // its terminating zero still ends in one. A value longer than MAX_PATH fails the query and
  // counts as another installation's.
  char location[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH, type = 0;
  const bool ours = RegQueryValueExA(key.Get(), "InstallLocation", nullptr, &type,
                                     reinterpret_cast<BYTE*>(location), &size) == ERROR_SUCCESS &&
                    type == REG_SZ && SamePath(location, install_dir);
  key.Close();
  if (!ours) return Log("kept HKLM\\" + path + ": it names another installation");
  if (LONG code = RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()); code != ERROR_SUCCESS) {
    Log("fault: cannot delete HKLM\\" + path + ": " + SystemError(code));
    outcome.faults.push_back("cannot delete HKLM\\" + path);
    return;
  }
  Log("deleted HKLM\\" + path);
}

// The record and uninstaller are deleted without reporting a failure, and the folder goes only if
// it is now empty. folder_left is true when that removal failed for any reason other than the
// folder being gone.
void RemoveOwnFiles(const std::string& install_dir, Outcome& outcome) {
  for (const char* name : {kRecordFileName, kUninstallerFileName}) {
    const std::string path = install_dir + "\\" + name;
    if (sys::RemoveFile(path)) Log("deleted " + path);
  }
  const unsigned long code = sys::RemoveFolder(install_dir);
  outcome.folder_left = code != 0 && !IsGone(code);
  Log(outcome.folder_left ? "kept folder " + install_dir + ": " + SystemError(code)
                          : "removed folder " + install_dir);
}

}  // namespace

// Built from the running system, never from the record. The temporary root is both a place to
// write below and an own folder, so a Folder line may remove it itself. A folder the system cannot
// name is left out, and an unknown system folder leaves system_dir empty.
Places MachinePlaces(const std::string& install_dir) {
  const install::SystemFolders system = install::RealSystemFolders();
  Places places;
  places.install_dir = install_dir;
  for (const auto& lookup : {system.windows, system.desktop, system.fonts})
    if (std::optional<std::string> folder = lookup()) places.folders.push_back(*folder);
  places.folders.push_back(install::TempRoot(install_dir));
  places.own_folders.push_back(install::TempRoot(install_dir));
  places.system_dir = system.system().value_or("");
  // kProductKey is used with any trailing separator trimmed; the font keys and SharedDLLs let the
  // RegValue lines written there pass Judge.
  places.registry_keys = {"SOFTWARE\\Borland", WithoutSeparator(install::kProductKey),
                          "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                          "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Fonts", kSharedDllsKey};
  return places;
}

// Returns none only when the file cannot be opened; a readable but bad record comes back carrying
// its refusals. Binary mode keeps each CR, which ParseRecord strips.
std::optional<Record> ReadRecordOf(const std::string& install_dir) {
  const std::string path = install_dir + "\\" + kRecordFileName;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return std::nullopt;
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
  std::fclose(in);
  return ParseRecord(text);
}

// The record's refused lines are reported first. An entry that Judge refuses is reported and
// skipped, and an exception from an accepted entry is recorded against its line while the loop
// goes on. progress counts every entry, refused ones included.
Outcome RemoveInstallation(const std::string& install_dir, const Record& record,
                           const Places& places, RemovalProgress& progress) {
  Outcome outcome;
  if (record.product) outcome.title = record.product->name;
  for (const std::string& refused : record.refused) {
    Log("fault: " + std::string(kRecordFileName) + " " + refused);
    outcome.faults.push_back(std::string(kRecordFileName) + " " + refused);
  }
  Remover remover(install_dir, places, outcome);
  const std::vector<Entry> order = RemovalOrder(record.entries);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Entry& entry = order[i];
    if (const std::string why = Judge(entry, places); !why.empty()) {
      Log("fault: refused \"" + FormatLine(entry) + "\": " + why);
      outcome.faults.push_back("refused \"" + FormatLine(entry) + "\": " + why);
    } else {
      try {
        remover.Take(entry);
      } catch (const std::exception& e) {
        Log("fault: " + FormatLine(entry) + ": " + e.what());
        outcome.faults.push_back(FormatLine(entry) + ": " + e.what());
      }
    }
    progress.Step(i + 1, order.size());
  }
  // The font notice comes after all entries, then the record, uninstaller and folder, and the
  // programs entry last; the programs entry is removed even when the folder stays.
  remover.Finish();
  RemoveOwnFiles(install_dir, outcome);
  RemoveProgramsEntry(install_dir, record.product, outcome);
  return outcome;
}

}  // namespace uninstall
