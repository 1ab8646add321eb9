// The copies after the registry stage: listed files, shared libraries, the program executable,
// and the registration of the two ActiveX controls.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace install {

struct InstallFolders {
  std::string install_dir;                 // no trailing "\"
  std::string source_folder;               // with its trailing "\"
  std::optional<std::string> windows_dir;  // empty when Windows could not give it
  std::optional<std::string> system_dir;
};

// Each line "name=target": the target's folder is made (its parents too), then the source
// folder's file of the same name is copied over it. A target without a folder raises
// "Unable to create directory"; failed copies are not reported.
void CopyListedFiles(const std::vector<std::string>& lines, const InstallFolders& folders);

// The four shared libraries, from the installation directory into the system directory where
// missing there.
void CopySharedLibraries(const InstallFolders& folders);

// Loads the library and calls its DllRegisterServer; raises when it cannot be loaded, lacks the
// entry or reports a failure.
void RegisterServerLibrary(const std::string& path);

// Copies SelExecutable from the source folder, when there, over the installed one.
void CopyProgramExecutable(const InstallFolders& folders, const std::string& executable);

// The system directory, or ECustomError when Windows could not give it.
const std::string& RequireSystemDir(const InstallFolders& folders);

}  // namespace install
