// The Windows and system directories, as the installation reads them once.
#pragma once

#include <optional>
#include <string>

namespace sys {

// Empty when Windows cannot give the folder: callers never build a path from an unfilled buffer.
std::optional<std::string> WindowsDirectory();
std::optional<std::string> SystemDirectory();

}  // namespace sys
