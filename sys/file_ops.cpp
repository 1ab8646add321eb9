#include "sys/file_ops.h"

#include <windows.h>

namespace sys {

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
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

unsigned long RemoveFolder(const std::string& path) {
  return RemoveDirectoryA(path.c_str()) ? 0 : GetLastError();
}

}  // namespace sys
