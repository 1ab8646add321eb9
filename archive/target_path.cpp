/*
 * Pure string rules for placing stored files. target_path builds a destination below a folder and
 * refuses names that would leave it. path_parts and split_below split a relative path into names
 * and reject "..". folder_of cuts a path at its last backslash.
 */
#include "archive/target_path.h"

#include "archive/format.h"
#include "base/text_rules.h"

namespace archive {

namespace {

// Both separators count here: "/" separates folders on Windows and on POSIX as well.
bool stays_inside(const std::string& relative) {
  std::size_t start = 0;
  // The test is <= so the part after a trailing separator is checked too.
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("\\/", start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    // A ":" anywhere rejects drive and stream names; for "a\..\b" the part ".." gives false.
    if (part == ".." || part.find(':') != std::string::npos) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> target_path(const std::string& folder, const std::string& name,
                                       bool full_path) {
  // With no folder the stored name is returned unchecked.
  if (folder.empty()) return name;
  // The system stops a path at its first zero byte: what was judged here must be what is opened.
  if (name.find('\0') != std::string::npos) return std::nullopt;
  if (full_path) {
    const std::string relative = without_drive(name);
    if (!stays_inside(relative)) return std::nullopt;
    return folder + relative;
  }
  const std::string file = text::FileNamePart(name);
  // A "/" left in the file-name part would still act as a separator when the path is opened.
  if (file == "." || file == ".." || file.find('/') != std::string::npos) return std::nullopt;
  return folder + file;
}

std::optional<std::vector<std::string>> path_parts(const std::string& relative) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("\\/", start);
    if (end == std::string::npos) end = relative.size();
    std::string part = relative.substr(start, end - start);
    // A single ".." rejects the whole path.
    if (part == "..") return std::nullopt;
    // "a\.\b/" gives {"a", "b"}.
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = end + 1;
  }
  return parts;
}

std::optional<BelowPath> split_below(const std::string& below) {
  auto parts = path_parts(below);
  if (!parts) return std::nullopt;
  BelowPath split;
  if (!parts->empty()) {
    // An empty path gives an empty leaf and no folders.
    split.leaf = std::move(parts->back());
    parts->pop_back();
  }
  split.folders = std::move(*parts);
  return split;
}

std::optional<std::string> folder_of(const std::string& path) {
  const auto cut = path.find_last_of('\\');
  if (cut == std::string::npos) return std::nullopt;
  // For "C:\dir\f" this gives "C:\dir", and for "\x" it gives "\", so the root is still a folder
  // and not an empty string.
  return path.substr(0, cut == 0 ? 1 : cut);
}

}  // namespace archive
