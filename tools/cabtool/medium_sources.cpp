/*
 * Gathers the files an archive will hold. collect_paths stores each given path under its own last
 * name with a drive prefix, and collect_contents stores a folder's contents relative to it. Both
 * walk folders through a Collector, which checks each name, applies the exclusion test and the
 * fixed date-time, and appends SourceFile records to the caller's vector. The result is then
 * sorted by stored name and refused if two entries share one. parse_dos_date_time checks --mtime
 * text and packs it as an MS-DOS date-time.
 */
#include "tools/cabtool/medium_sources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "archive/file_io.h"
#include "archive/format.h"

namespace cabtool {

namespace {

using archive::EArchiveWriteError;
using archive::SourceFile;

constexpr int kDepthMax = 64;  // a link that loops back must not recurse for ever

// Holds references to the options and to the output vector, so both must outlive it.
class Collector {
 public:
  Collector(const SourceOptions& options, std::vector<SourceFile>& out)
      : options_(options), out_(out) {}

  // A path the exclusion test accepts is dropped silently; otherwise a given --mtime replaces the
  // file's own time.
  void file(const std::string& path, const std::string& stored, uint64_t size, int32_t time) {
    if (options_.excluded && options_.excluded(path)) return;
    out_.push_back(SourceFile{stored, path, size, options_.mtime.value_or(time)});
  }

  void folder(const std::string& path, const std::string& stored, int depth) {
    // The starting folder is depth 0, so a folder 65 levels below it fails.
    if (depth > kDepthMax) throw EArchiveWriteError("Folders nested too deep at " + path);
    const auto entries = archive::list_folder(path);
    if (!entries) throw EArchiveWriteError("Cannot read the folder " + path);
    for (const archive::FolderEntry& e : *entries) {
      check_name(e.name, path);
      const std::string child = join_path(path, e.name);
      // At the top of collect_contents, stored is empty, so children take their bare name; below
      // that, "\" joins the names, e.g. "tree" and "a.txt" give "tree\a.txt".
      const std::string child_stored = stored.empty() ? e.name : stored + "\\" + e.name;
      if (e.is_folder)
        folder(child, child_stored, depth + 1);
      else
        file(child, prefix() + child_stored, e.size, e.dos_time);
    }
  }

  std::string prefix() const { return std::string(1, options_.drive) + ":\\"; }

  // "\" is the separator of stored names, and ":" belongs to the drive part, so either inside a
  // single name is refused.
  static void check_name(const std::string& name, const std::string& where) {
    if (name.find_first_of("\\:") != std::string::npos)
      throw EArchiveWriteError("The name " + name + " in " + where +
                               " holds \"\\\" or \":\" and cannot be stored");
  }

 private:
  const SourceOptions& options_;
  std::vector<SourceFile>& out_;
};

void sort_and_check(std::vector<SourceFile>& files) {
  // This is plain std::string comparison, so the order is by byte and case matters: "C:\B" sorts
  // before "C:\a".
  std::sort(files.begin(), files.end(),
            [](const SourceFile& a, const SourceFile& b) { return a.stored_name < b.stored_name; });
  // After sorting, equal names are adjacent, so one pass finds any duplicate; "A.TXT" and "a.txt"
  // count as different.
  const auto twin = std::adjacent_find(
      files.begin(), files.end(),
      [](const auto& a, const auto& b) { return a.stored_name == b.stored_name; });
  if (twin != files.end())
    throw EArchiveWriteError("Two files would be stored as " + twin->stored_name);
}

// The last component of a path as the user wrote it ("tree/", "./tree" and "." all count).
std::string own_name(const std::string& path) {
  namespace fs = std::filesystem;
  // ec is not checked: on failure, absolute gives an empty path, the name comes out empty, and
  // collect_paths refuses it.
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(path), ec).lexically_normal();
  // "tree/" normalizes to a path ending in a separator, with an empty filename, so the parent path
  // is taken to reach "tree"; "." works the same way and yields the current folder's name.
  if (!p.has_filename()) p = p.parent_path();
  return p.filename().string();
}

}  // namespace

std::string join_path(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, and a folder already ending in either separator gets none
  // added, e.g. "C:\" and "x" give "C:\x".
  if (folder.empty()) return name;
  const char last = folder.back();
  return (last == '\\' || last == '/') ? folder + name : folder + "\\" + name;
}

std::vector<SourceFile> collect_paths(const std::vector<std::string>& paths,
                                      const SourceOptions& options) {
  std::vector<SourceFile> files;
  Collector collect(options, files);
  for (const std::string& path : paths) {
    const std::string name = own_name(path);
    // A path whose last component is empty gives no name to store and is refused.
    if (name.empty() || name == "..")
      throw EArchiveWriteError("Cannot tell the name to store for " + path);
    Collector::check_name(name, path);
    // A folder becomes the first level below the drive, and its files sit beneath it; a plain file
    // is stored directly under the drive.
    if (archive::folder_exists(path)) {
      collect.folder(path, name, 0);
    } else if (archive::file_exists(path)) {
      archive::File f;
      const auto time = archive::file_dos_time(path);
      // The file is opened only to learn its size and to confirm it can be read; a missing
      // date-time also counts as failure.
      if (!f.open_read(path) || !time) throw EArchiveWriteError("Cannot open " + path);
      collect.file(path, collect.prefix() + name, uint64_t(f.size()), *time);
    } else {
      throw EArchiveWriteError("No file or folder " + path);
    }
  }
  // Sorting covers all paths together, so one name reached through two arguments, such as "a/x"
  // and "b/x", is caught as a duplicate.
  sort_and_check(files);
  return files;
}

std::vector<SourceFile> collect_contents(const std::string& folder, const SourceOptions& options) {
  if (!archive::folder_exists(folder)) throw EArchiveWriteError("No folder " + folder);
  std::vector<SourceFile> files;
  // With an empty starting name, the folder's own name never appears in the stored names.
  Collector(options, files).folder(folder, "", 0);
  sort_and_check(files);
  return files;
}

std::optional<int32_t> parse_dos_date_time(const std::string& text) {
  int y, mo, d, h = 0, mi = 0, s = 0, used = 0;
  char sep = ' ';
  // %n records how many characters were consumed, and a match counts only if the whole text was
  // used, so "2000-01-01x" fails both forms.
  const bool date_only = std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &used) == 3 &&
                         used == int(text.size());
  // Unless the date alone matched, the text needs all seven fields, the whole text used, and a
  // space or "T" between date and time; h, mi and s stay 0 for a date alone.
  if (!date_only && (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h,
                                 &mi, &s, &used) != 7 ||
                     used != int(text.size()) || (sep != ' ' && sep != 'T')))
    return std::nullopt;
  // February holds 29 here, and the leap test below removes 29 February in other years, e.g.
  // 2001-02-29 fails while 2000-02-29 passes.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // 1980 to 2107 is the span the MS-DOS date field holds: seven bits of years counted from 1980.
  if (y < 1980 || y > 2107 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] ||
      (mo == 2 && d == 29 && !leap) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return std::nullopt;
  return archive::pack_dos_date_time(archive::DosDateTime{y, mo, d, h, mi, s});
}

}  // namespace cabtool
