/*
 * Thin Win32 file-system wrappers that turn each API's BOOL or attribute value into bool; only
 * RemoveFolder returns an error code instead.
 */
#include "sys/file_ops.h"

#include <windows.h>

namespace sys {

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES stands for missing and unreadable paths alike, so both read as absent.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool MakeDirectory(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr); }

bool CopyFileTo(const std::string& from, const std::string& to, bool fail_if_exists) {
  return CopyFileA(from.c_str(), to.c_str(), fail_if_exists);
}

bool RemoveFile(const std::string& path) { return DeleteFileA(path.c_str()); }

bool FileSizeAndTime(const std::string& path, uint64_t& size, uint64_t& time) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  // Joins the two 32-bit halves: a high part of 1 and a low part of 5 give 4294967301 bytes.
  size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  time = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
  return true;
}

unsigned long RemoveFolder(const std::string& path) {
  // 0 means removed; otherwise this is the last-error code, read at once before another call can
  // replace it.
  return RemoveDirectoryA(path.c_str()) ? 0 : GetLastError();
}

}  // namespace sys
