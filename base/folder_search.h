// The one search over a folder's entries on Windows (this header only builds there), shared by
// the archive's file layer and the system wrappers, which may not use each other.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// Calls fn(const WIN32_FIND_DATAA&) for each entry of the folder, "." and ".." left out; false
// when the folder cannot be read. The search is closed however the loop ends.
template <typename Fn>
bool ForEachFolderEntry(const std::string& folder, Fn&& fn) {
  const std::string base = folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
  WIN32_FIND_DATAA data;
  const HANDLE find = FindFirstFileA((base + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  struct Closer {
    HANDLE h;
    ~Closer() { FindClose(h); }
  } closer{find};
  do {
    const std::string_view name = data.cFileName;
    if (name != "." && name != "..") fn(static_cast<const WIN32_FIND_DATAA&>(data));
  } while (FindNextFileA(find, &data));
  return true;
}

}  // namespace win32
