// The files an archive is made of, with their stored names and date-times.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/writer.h"

namespace cabtool {

struct SourceOptions {
  char drive = 'C';              // the drive letter of the stored names
  std::optional<int32_t> mtime;  // one date-time for every file instead of its own
  // Paths that must not be stored (the archive being written and its volumes).
  std::function<bool(const std::string& path)> excluded;
};

// Each PATH is stored under its own name: "C:\" + the path relative to PATH's parent, with "\"
// separators; folders are searched recursively. Sorted by stored name, byte by byte.
// Raises archive::EArchiveWriteError for a missing path, a name that cannot be stored or two
// files stored under one name.
std::vector<archive::SourceFile> collect_paths(const std::vector<std::string>& paths,
                                               const SourceOptions& options);

// The contents of a folder (not the folder itself): stored names relative to it.
std::vector<archive::SourceFile> collect_contents(const std::string& folder,
                                                  const SourceOptions& options);

// "YYYY-MM-DD HH:MM:SS" (or with "T" between date and time, or the date alone) as an MS-DOS
// date-time; empty when the text is no such date-time or lies outside 1980 to 2107.
std::optional<int32_t> parse_dos_date_time(const std::string& text);

// Joins a folder and a name with "\" (the file layer's separator).
std::string join_path(const std::string& folder, const std::string& name);

}  // namespace cabtool
