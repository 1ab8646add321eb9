/*
 * Binds each folder lookup to the system's call: the Windows and system directories directly, and
 * the desktop and Fonts through the shell's special-folder lookup.
 */
#include "install/system_folders.h"

#include <shlobj.h>

#include "sys/shell_folders.h"
#include "sys/windows_dirs.h"

namespace install {

SystemFolders RealSystemFolders() {
  return {
      sys::WindowsDirectory,
      sys::SystemDirectory,
      [] { return sys::SpecialFolderPath(CSIDL_DESKTOPDIRECTORY); },
      [] { return sys::SpecialFolderPath(CSIDL_FONTS); },
  };
}

}  // namespace install
