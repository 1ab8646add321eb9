#include "install/install_paths.h"

namespace install {

std::string ExtractFileDrive(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    // Server and share: up to, not including, the second backslash after the leading pair.
    int separators = 0;
    size_t i = 2;
    for (; i < path.size(); ++i) {
      if (path[i] == '\\' && ++separators == 2) break;
    }
    return path.substr(0, i);
  }
  return "";
}

std::string EngineFolder(const std::string& install_dir) { return install_dir + "\\mlengine"; }

std::string TempRoot(const std::string& install_dir) {
  return ExtractFileDrive(install_dir) + "\\TEMP";
}

std::string TempFolder(const std::string& install_dir) { return TempRoot(install_dir) + "\\NWD"; }

}  // namespace install
