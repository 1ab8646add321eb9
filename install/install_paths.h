// The paths the installation derives from the installation directory.
#pragma once

#include <string>

namespace install {

// Drive part of a path: "C:" for a drive path, "\\server\share" for a network path, "" else.
std::string ExtractFileDrive(const std::string& path);

std::string EngineFolder(const std::string& install_dir);  // <dir>\mlengine
std::string TempRoot(const std::string& install_dir);      // <drive>\TEMP
std::string TempFolder(const std::string& install_dir);    // <drive>\TEMP\NWD

}  // namespace install
