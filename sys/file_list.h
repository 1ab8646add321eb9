// The files of one folder that a file list box with a mask shows: ordinary files (read-only and
// archive ones included; hidden, system files and folders not), no subfolders, bare names in
// alphabetical order.
#pragma once

#include <string>
#include <vector>

namespace sys {

inline constexpr char kFontMask[] = "*.ttf;*.fon;*.fnt;*.fot";

struct FolderEntry {
  std::string name;
  unsigned long attributes;  // FILE_ATTRIBUTE_* bits
};

// "*" and "?" wildcards, letters compared without case.
bool MatchesPattern(const std::string& name, const std::string& pattern);
// Patterns separated by ";".
std::vector<std::string> FilterFolderEntries(const std::vector<FolderEntry>& entries,
                                             const std::string& mask);
// Reads the folder; an unreadable folder lists nothing.
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& mask);

}  // namespace sys
