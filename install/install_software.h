// The installation sequence: runs from a request, reports on a progress sink and uses the
// services it is given, so it runs with the wizard or without it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "install/install_progress.h"
#include "install/install_request.h"
#include "install/system_folders.h"

class TBackupFile;

namespace install {

using FontLister = std::function<std::vector<std::string>(const std::string& folder)>;

struct InstallServices {
  TBackupFile& backup;    // restores the archives; its owner binds progress and message boxes
  FontLister font_files;  // the font files of a folder (the wizard's hidden list box)
  SystemFolders system;   // the folders Windows and the shell report
};

// The font files of a folder by the list box's rule, without a window.
std::vector<std::string> FontFilesOf(const std::string& folder);
// The services of a real installation: the given component, FontFilesOf, the real folders.
InstallServices RealServices(TBackupFile& backup);

// Runs the whole installation; failures leave as exceptions deriving from Exception.
void InstallSoftware(const InstallRequest& request, InstallProgress& progress,
                     const InstallServices& services);

// The run-time library's text for an input/output error code.
std::string InOutErrorMessage(int code);

}  // namespace install
