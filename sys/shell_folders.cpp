/*
 * Turns a CSIDL into a file-system path through the shell's item list, which is freed on every
 * return.
 */
#include "sys/shell_folders.h"

#include <shlobj.h>
#include <windows.h>

namespace sys {
namespace {

// CoTaskMemFree does nothing for null, so a failed lookup needs no special case.
struct ItemIdList {
  LPITEMIDLIST pidl = nullptr;
  ~ItemIdList() { CoTaskMemFree(pidl); }
};

}  // namespace

std::optional<std::string> SpecialFolderPath(int csidl) {
  ItemIdList list;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list.pidl)) || list.pidl == nullptr) {
    return std::nullopt;
  }
  char buffer[MAX_PATH + 1] = {};
  // An empty buffer counts as failure, as does a folder with no file-system path.
  if (!SHGetPathFromIDListA(list.pidl, buffer) || buffer[0] == '\0') return std::nullopt;
  return std::string(buffer);
}

}  // namespace sys
