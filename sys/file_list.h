// The entries of one folder, and the files of it that a file list box with a mask shows:
// ordinary files (read-only and archive ones included; hidden, system files and folders not),
// no subfolders, bare names in alphabetical order. Patterns match the long name only, never the
// 8.3 alias the system keeps beside it ("x.ttfx" is no "*.ttf").
#pragma once

#include <string>
#include <vector>

namespace sys {

inline constexpr char kFontMask[] = "*.ttf;*.fon;*.fnt;*.fot";

struct FolderEntry {
  std::string name;
  unsigned long attributes;  // FILE_ATTRIBUTE_* bits
};

// Every entry of the folder ("." and ".." left out); an unreadable folder has none.
std::vector<FolderEntry> ReadFolder(const std::string& folder);

// "*" and "?" wildcards, letters compared without case.
bool MatchesPattern(const std::string& name, const std::string& pattern);
// Patterns separated by ";".
std::vector<std::string> FilterFolderEntries(const std::vector<FolderEntry>& entries,
                                             const std::string& mask);
// ReadFolder, then FilterFolderEntries.
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& mask);

}  // namespace sys
