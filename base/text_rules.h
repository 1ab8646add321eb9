// The installer's text rules, one place for every layer (portable, header only): the blank trim
// of the run-time library and the parts of a path around its last "\" or ":".
#pragma once

#include <string>
#include <string_view>

namespace text {

// Characters of code 0 to 32 count as blanks, as the run-time library's Trim has it.
inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= 32; }

inline std::string Trim(std::string_view s) {
  while (!s.empty() && IsBlankChar(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlankChar(s.back())) s.remove_suffix(1);
  return std::string(s);
}

// Empty, or blanks only.
inline bool IsBlank(std::string_view s) {
  for (char c : s)
    if (!IsBlankChar(c)) return false;
  return true;
}

// Everything up to and including the last "\" or ":"; empty without one.
inline std::string FolderPart(std::string_view path) {
  const auto cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

// What follows the last "\" or ":"; the whole path without one.
inline std::string FileNamePart(std::string_view path) {
  const auto cut = path.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace text
