// Folders the shell knows by CSIDL (desktop, fonts).
#pragma once

#include <optional>
#include <string>

namespace sys {

// Empty when the shell cannot name the folder, so no path is built from an unfilled buffer.
std::optional<std::string> SpecialFolderPath(int csidl);

}  // namespace sys
