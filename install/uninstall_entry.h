// The software's entry in Windows' list of installed programs, with a copy of setup.exe in the
// installation directory as its uninstaller ("Uninstall=Yes" only).
#pragma once

#include <cstdint>
#include <string>

#include "install/install_request.h"

namespace install {

// The maker's name, shown at the bottom right of the wizard and as the entry's publisher.
inline constexpr char kMakerName[] = "Pell Software";

// Copies the running program to <dir>\uninstall.exe and writes the entry under
// Uninstall\<key>; raises when either fails, since the software asked for a way back.
void RegisterUninstaller(const InstallRequest& request);
// EstimatedSize, in KB, once the files are known.
void SetEstimatedSize(const std::string& software_key, uint64_t bytes);

}  // namespace install
