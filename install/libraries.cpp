#include "install/file_steps.h"

#include <windows.h>

#include "base/exception.h"
#include "sys/file_ops.h"
#include "sys/library.h"
#include "sys/system_message.h"

namespace install {

const std::string& RequireSystemDir(const InstallFolders& folders) {
  if (!folders.system_dir) throw ECustomError("Unable to determine the system directory");
  return *folders.system_dir;
}

void CopySharedLibraries(const InstallFolders& folders) {
  static const char* const kLibraries[] = {"mfcans32.dll", "ntwdblib.dll", "oc30.dll",
                                           "vcf132.ocx"};
  const std::string& system_dir = RequireSystemDir(folders);
  for (const char* name : kLibraries) {
    std::string target = system_dir + "\\" + name;
    if (!sys::FileExists(target)) {
      sys::CopyFileTo(folders.install_dir + "\\" + name, target, true);
    }
  }
}

void RegisterServerLibrary(const std::string& path) {
  sys::Library library;
  if (unsigned long code = library.Load(path); code != 0) {
    throw Exception(sys::SysErrorMessage(code) + ": " + path);
  }
  using RegisterFn = HRESULT(STDAPICALLTYPE*)();
  auto entry = reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(library.Entry("DllRegisterServer")));
  if (entry == nullptr) throw sys::Win32Error(GetLastError());
  if (HRESULT result = entry(); FAILED(result)) throw sys::OleSysError(result);
}

void CopyProgramExecutable(const InstallFolders& folders, const std::string& executable) {
  std::string source = folders.source_folder + executable;
  if (sys::FileExists(source)) {
    sys::CopyFileTo(source, folders.install_dir + "\\" + executable, false);
  }
}

}  // namespace install
