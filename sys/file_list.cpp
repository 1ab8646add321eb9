/*
 * Lists the files of one folder that a semicolon-separated mask selects. ReadFolder gathers every
 * entry with its attributes, and FilterFolderEntries keeps the ordinary files that match any
 * pattern, each name once, sorted without regard to case. ListFolderFiles chains the two.
 */
#include "sys/file_list.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "base/folder_search.h"

namespace sys {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A recursive wildcard match. A '*' tries the rest of the pattern against every suffix of the
// name, the empty one included, so "Font.TTF" against "*.ttf" succeeds once the suffix ".TTF" is
// reached. A '?' takes exactly one character, and an empty pattern matches only an empty name.
bool Match(const char* name, const char* pattern) {
  for (; *pattern != '\0'; ++pattern, ++name) {
    if (*pattern == '*') {
      for (const char* rest = name;; ++rest) {
        if (Match(rest, pattern + 1)) return true;
        if (*rest == '\0') return false;
      }
    }
    // A name that ends before the pattern does fails here, so "a" does not match "a?".
    if (*name == '\0' || (*pattern != '?' && Lower(*pattern) != Lower(*name))) return false;
  }
  return *name == '\0';
}

// Empty pieces are dropped, so "*.ttf;;*.fon;" gives two patterns and an empty mask gives none,
// which lists nothing. The <= lets the piece after the last ';' be read: "a;b" yields "a" at start
// 0, then "b" at start 2, and stops at start 4.
std::vector<std::string> SplitMask(const std::string& mask) {
  std::vector<std::string> patterns;
  size_t start = 0;
  while (start <= mask.size()) {
    size_t end = mask.find(';', start);
    if (end == std::string::npos) end = mask.size();
    if (end > start) patterns.push_back(mask.substr(start, end - start));
    start = end + 1;
  }
  return patterns;
}

bool IsOrdinaryFile(unsigned long attributes) {
  return (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

// The order of a sorted list box.
bool LessNoCase(const std::string& a, const std::string& b) {
  return lstrcmpiA(a.c_str(), b.c_str()) < 0;
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  return Match(name.c_str(), pattern.c_str());
}

std::vector<std::string> FilterFolderEntries(const std::vector<FolderEntry>& entries,
                                             const std::string& mask) {
  std::vector<std::string> names;
  // Patterns are applied in turn, and a name that several patterns match is added only once; the
  // linear search makes this quadratic in the number of names.
  for (const std::string& pattern : SplitMask(mask)) {
    for (const FolderEntry& entry : entries) {
      if (IsOrdinaryFile(entry.attributes) && MatchesPattern(entry.name, pattern) &&
          std::find(names.begin(), names.end(), entry.name) == names.end()) {
        names.push_back(entry.name);
      }
    }
  }
  // Sorting last makes the result independent of the order of the patterns in the mask.
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

std::vector<FolderEntry> ReadFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  win32::ForEachFolderEntry(folder, [&](const WIN32_FIND_DATAA& data) {
    entries.push_back({data.cFileName, data.dwFileAttributes});
  });
  return entries;
}

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& mask) {
  return FilterFolderEntries(ReadFolder(folder), mask);
}

}  // namespace sys
