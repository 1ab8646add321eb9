// The installation sequence with the folders it uses given from outside (tests point them at
// scratch folders; install::InstallSoftware(view) uses the real ones).
#pragma once

#include <string>

#include "install/install_view.h"
#include "install/system_folders.h"

namespace install {

void InstallSoftware(InstallView& view, const SystemFolders& folders);

// The run-time library's text for an input/output error code.
std::string InOutErrorMessage(int code);

}  // namespace install
