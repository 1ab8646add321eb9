// Folder listing of the Win32 file layer, apart from the rest: only the writer lists folders,
// and a unit of its own keeps it out of setup.exe (the unwind tables would keep anything else
// in a linked unit alive).
#include <windows.h>

#include <algorithm>

#include "archive/file_io.h"
#include "archive/file_time_win32.h"
#include "base/folder_search.h"

namespace archive {

std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) {
  std::vector<FolderEntry> entries;
  const bool read = win32::ForEachFolderEntry(path, [&](const WIN32_FIND_DATAA& fd) {
    const bool dir = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    const uint64_t size = dir ? 0 : (uint64_t{fd.nFileSizeHigh} << 32 | fd.nFileSizeLow);
    entries.push_back(FolderEntry{fd.cFileName, dir, size, file_time_to_dos(fd.ftLastWriteTime)});
  });
  if (!read) return std::nullopt;
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace archive
