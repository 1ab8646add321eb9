/*
 * Copies the four shared libraries and the program executable into place, and registers COM
 * servers by calling their DllRegisterServer. Each copy is logged and told to the uninstall
 * record. Failed copies are only logged, while a missing system directory or a failed registration
 * raises.
 */
#include "install/file_steps.h"

#include <windows.h>

#include "base/exception.h"
#include "sys/file_ops.h"
#include "sys/library.h"
#include "sys/system_message.h"
#include "install/install_log.h"
#include "install/uninstall_recorder.h"

namespace install {

const std::string& RequireSystemDir(const InstallFolders& folders) {
  if (!folders.system_dir) throw ECustomError("Unable to determine the system directory");
  return *folders.system_dir;
}

void CopySharedLibraries(const InstallFolders& folders) {
  static const char* const kLibraries[] = {"mfcans32.dll", "ntwdblib.dll", "oc30.dll",
                                           "vcf132.ocx"};
  // Raises before anything is copied when the system directory is unknown.
  const std::string& system_dir = RequireSystemDir(folders);
  for (const char* name : kLibraries) {
    std::string target = system_dir + "\\" + name;
    if (sys::FileExists(target)) {
      Log("skipped " + target + ": present");
      CountSharedUser(target, true);  // a user all the same
    } else if (sys::CopyFileTo(folders.install_dir + "\\" + name, target, true)) {
      Log("copied " + folders.install_dir + "\\" + name + " to " + target);
      CountSharedUser(target, false);
    } else {
      Log("not copied " + target + ": " + SystemError(GetLastError()));
    }
  }
}

void RegisterServerLibrary(const std::string& path) {
  sys::Library library;
  // A nonzero result is the system's error code from loading.
  if (unsigned long code = library.Load(path); code != 0) {
    Log("cannot load " + path + ": " + SystemError(code));
    throw Exception(sys::SysErrorMessage(code) + ": " + path);
  }
  using RegisterFn = HRESULT(STDAPICALLTYPE*)();
  auto entry =
      reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(library.Entry("DllRegisterServer")));
  if (entry == nullptr) {
    // Read before Log, whose own calls could overwrite the thread's last error.
    const unsigned long code = GetLastError();
    Log("no DllRegisterServer in " + path + ": " + SystemError(code));
    throw sys::Win32Error(code);
  }
  if (HRESULT result = entry(); FAILED(result)) {
    Log("registration of " + path + " failed: " + sys::OleErrorMessage(result));
    throw sys::OleSysError(result);
  }
  Log("registered " + path);
}

void CopyProgramExecutable(const InstallFolders& folders, const std::string& executable) {
  std::string source = folders.source_folder + executable;
  const std::string target = folders.install_dir + "\\" + executable;
  // Taken before the copy, and only while recording, so the record learns whether the copy
  // replaced an installed file.
  const bool existed = Recording() && sys::FileExists(target);
  // A missing source is logged and skipped, which leaves any installed executable as it was.
  if (!sys::FileExists(source)) {
    Log("skipped " + source + ": not on the medium");
  } else if (sys::CopyFileTo(source, target, false)) {
    Log("copied " + source + " to " + target);
    RecordFileWritten(target, existed);
  } else {
    Log("not copied " + source + " to " + target + ": " + SystemError(GetLastError()));
  }
}

}  // namespace install
