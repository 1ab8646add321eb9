/*
 * Places a copy of the running program in the install directory as the uninstaller and writes the
 * installed-programs entry under the uninstall key root. RegisterUninstaller copies, records and
 * logs the file, then creates the entry key and writes its texts and flags, raising at the first
 * refusal. EstimatedSize is first written as 0, and SetEstimatedSize overwrites it later once the
 * installed bytes are known.
 */
#include "install/uninstall_entry.h"

#include <windows.h>

#include "base/exception.h"
#include "install/install_log.h"
#include "install/uninstall_recorder.h"
#include "sys/errors.h"
#include "sys/file_ops.h"
#include "sys/registry.h"
#include "uninstall/record.h"

namespace install {
namespace {

std::string EntryKey(const std::string& software_key) {
  return std::string(uninstall::kUninstallKeyRoot) + "\\" + software_key;
}

LONG SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value);
}

std::string RunningProgram() {
  char path[MAX_PATH + 1] = {};
  // The returned length, not a terminator, bounds the string, so a failed call (length 0) gives an
  // empty path.
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
}

}  // namespace

void RegisterUninstaller(const InstallRequest& request) {
  const std::string uninstaller = request.install_dir + "\\" + uninstall::kUninstallerFileName;
  // Tested before the copy, so the record can tell an overwritten file from a new one.
  const bool existed = sys::FileExists(uninstaller);
  if (!sys::CopyFileTo(RunningProgram(), uninstaller, false)) {
    const unsigned long code = GetLastError();
    Log("cannot copy the uninstaller to " + uninstaller + ": " + SystemError(code));
    throw EInOutError("Cannot create the uninstaller " + uninstaller, static_cast<int>(code));
  }
  RecordFileWritten(uninstaller, existed);  // counted in the size; removed last of all
  Log("uninstaller " + uninstaller);
  sys::RegKey key;
  LONG code = key.Create(HKEY_LOCAL_MACHINE, EntryKey(request.software_key));
  const std::string quoted = "\"" + uninstaller + "\" /uninstall";
  // The icon is the installed executable when the request names one, otherwise the uninstaller
  // itself.
  const std::string icon =
      request.executable.empty() ? uninstaller : request.install_dir + "\\" + request.executable;
  const std::pair<const char*, std::string> texts[] = {
      {"DisplayName", request.software_name},
      {"DisplayVersion", request.version},
      {"Publisher", kMakerName},
      {"InstallLocation", request.install_dir},
      {"DisplayIcon", icon},
      {"UninstallString", quoted},
      {"QuietUninstallString", quoted + " /silent"},
  };
  // code carries the first failure: a failed Create or write stops every later text and number,
  // and the check below reports that one code.
  for (const auto& [name, data] : texts)
    if (code == ERROR_SUCCESS) code = key.SetString(name, data);
  for (const char* name : {"NoModify", "NoRepair"})
    if (code == ERROR_SUCCESS) code = SetDword(key.Get(), name, 1);
  if (code == ERROR_SUCCESS) code = SetDword(key.Get(), "EstimatedSize", 0);
  if (code != ERROR_SUCCESS) {
    Log("cannot write HKLM\\" + EntryKey(request.software_key) + ": " + SystemError(code));
    throw ERegistryException("Failed to set data for '" + EntryKey(request.software_key) + "'");
  }
  Log("installed programs entry HKLM\\" + EntryKey(request.software_key));
}

void SetEstimatedSize(const std::string& software_key, uint64_t bytes) {
  sys::RegKey key;
  // Rounded up to whole KB: 1 byte gives 1, 1024 gives 1, 1025 gives 2.
  const DWORD kb = static_cast<DWORD>((bytes + 1023) / 1024);
  // A failure here is silent: the entry keeps its earlier EstimatedSize of 0 and nothing is
  // raised.
  if (key.Open(HKEY_LOCAL_MACHINE, EntryKey(software_key), KEY_SET_VALUE) == ERROR_SUCCESS &&
      SetDword(key.Get(), "EstimatedSize", kb) == ERROR_SUCCESS)
    Log("estimated size " + std::to_string(kb) + " KB");
}

}  // namespace install
