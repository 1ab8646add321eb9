#include "sys/windows_dirs.h"

#include <windows.h>

namespace sys {
namespace {

// A 261-character buffer given to the call as 260; 0 or a size that did not fit means unfilled.
template <typename Call>
std::optional<std::string> ReadDirectory(Call call) {
  char buffer[MAX_PATH + 1] = {};
  UINT length = call(buffer, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  return std::string(buffer, length);
}

}  // namespace

std::optional<std::string> WindowsDirectory() { return ReadDirectory(GetWindowsDirectoryA); }
std::optional<std::string> SystemDirectory() { return ReadDirectory(GetSystemDirectoryA); }

}  // namespace sys
