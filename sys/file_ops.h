// File-system calls of the installation: each gives the plain Win32 outcome.
// (Names differ from the Win32 ones, which are macros.)
#pragma once

#include <cstdint>
#include <string>

namespace sys {

bool FileExists(const std::string& path);  // an existing file, not a folder
bool DirectoryExists(const std::string& path);
bool MakeDirectory(const std::string& path);  // single level, no security attributes
bool CopyFileTo(const std::string& from, const std::string& to, bool fail_if_exists);
bool RemoveFile(const std::string& path);
// Size and last-write time (100 ns units since 1601, UTC) of a file; false when it is no file
// or cannot be read.
bool FileSizeAndTime(const std::string& path, uint64_t& size, uint64_t& time);
// Gives 0 on success, GetLastError's code otherwise.
unsigned long RemoveFolder(const std::string& path);

}  // namespace sys
