// Where a stored file goes. Pure text work, so the rules are tested without touching disks.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace archive {

// The target path of the stored name `name` below `folder` (empty, or ending in "\"):
//   empty folder            -> the name as stored (the file returns to its stored place)
//   full_path false         -> folder + the name's file-name part (after its last "\" or ":")
//   full_path true          -> folder + the name without its three-character drive prefix
// Empty when the result would leave `folder`: a ".." folder, a drive or stream (":") inside the
// kept part, a file-name part that is "." or ".." or holds a "/", or a zero byte in the name.
std::optional<std::string> target_path(const std::string& folder, const std::string& name,
                                       bool full_path);

// The names of a relative path in order, split at "\" and "/", without empty and "." parts;
// empty when a part is ".." (a way up never leads below a folder).
std::optional<std::vector<std::string>> path_parts(const std::string& relative);

// A path below a folder as its folders and its last name; the name is empty when the path
// has none. Empty where path_parts is.
struct BelowPath {
  std::vector<std::string> folders;
  std::string leaf;
};
std::optional<BelowPath> split_below(const std::string& below);

// The folder part of a path (before its last "\"); empty when it has none.
std::optional<std::string> folder_of(const std::string& path);

}  // namespace archive
