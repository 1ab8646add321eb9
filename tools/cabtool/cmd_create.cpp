// cabtool create: writes an archive in the installer's format from files and folders.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "archive/file_io.h"
#include "archive/writer.h"
#include "tools/cabtool/options.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/medium_options.h"
#include "tools/cabtool/progress_bar.h"
#include "tools/cabtool/medium_sources.h"

namespace cabtool {

namespace {

const char kUsage[] =
    "usage: cabtool create [options] ARCHIVE PATH...\n"
    "\n"
    "Writes ARCHIVE from the files and folders PATH (folders searched recursively). Each file\n"
    "is stored as \"C:\\\" followed by its path relative to the folder that holds PATH, with "
    "\"\\\"\n"
    "separators, sorted by that name.\n"
    "\n"
    "  --method ec2|ecs     data streams: zlib chunks (ec2, default) or LZRW1/KH blocks (ecs)\n"
    "  --level 0-9          compression effort, 0 stores every chunk (default 6)\n"
    "  --title TEXT         the archive's title (default none)\n"
    "  --drive LETTER       drive letter of the stored names (default C)\n"
    "  --volume-size BYTES  no volume file larger than BYTES; further volumes are named\n"
    "                       ARCHIVE with its extension replaced by 002, 003, ...\n"
    "  --file-list          add a FILE:LIST entry naming every stored file\n"
    "  --mtime DATETIME     store this date-time (YYYY-MM-DD[ HH:MM:SS]) for every file\n"
    "  --quiet              no progress bar, no summary\n"
    "  --help               this text\n"
    "\n"
    "Date-times are stored as MS-DOS local times: each file's last-write time in this\n"
    "machine's time zone (TZ is honoured), before 1980 as 1980-01-01 00:00:00, odd seconds\n"
    "rounded down. The same files, date-times and options give byte-identical archives; use\n"
    "--mtime (or a fixed TZ) to make them independent of the build machine's zone.\n"
    "Exit status: 0 success, 1 failure, 2 bad usage.\n";

// The archive itself and its volumes (same folder and stem, three-digit extension).
bool is_archive_or_volume(const std::string& path, const std::filesystem::path& archive) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both sides go through native_path and weakly_canonical, so different spellings of the same
  // file compare equal. The error_code keeps a failure from throwing.
  const fs::path p = fs::weakly_canonical(fs::path(archive::native_path(path)), ec);
  if (p == archive) return true;
  // A volume shares folder and stem and has a dot plus three digits, e.g. t.002 for t.cab. "t.02"
  // or "t.abc" does not match.
  const std::string ext = p.extension().string();
  return p.parent_path() == archive.parent_path() && p.stem() == archive.stem() &&
         ext.size() == 4 && std::all_of(ext.begin() + 1, ext.end(), ::isdigit);
}

bool body(const std::vector<std::string>& args) {
  // The value options come first and the flags second. Any other name presumably makes Options
  // reject the arguments.
  const Options opts(args, {"method", "level", "title", "drive", "volume-size", "mtime"},
                     {"file-list", "quiet"});
  if (opts.positional().size() < 2) throw UsageError("ARCHIVE and at least one PATH are needed");
  const std::string archive_path = opts.positional()[0];
  const std::vector<std::string> paths(opts.positional().begin() + 1, opts.positional().end());
  // writer_options reads the options shared with other commands. Title, volume size and the file
  // list are set here.
  archive::WriterOptions w = writer_options(opts);
  w.title = opts.value("title").value_or("");
  // An absent --volume-size gives 0, meaning one unsplit archive. A given value must lie in
  // 1..INT64_MAX.
  w.volume_size = opts.number("volume-size", 1, INT64_MAX).value_or(0);
  w.file_list = opts.flag("file-list");

  SourceOptions s = source_options(opts);
  std::error_code ec;
  // Canonicalised once and captured by value. When ARCHIVE lies inside a PATH, the archive and any
  // volumes left from an earlier run are then not collected as sources.
  const auto canonical = std::filesystem::weakly_canonical(archive::native_path(archive_path), ec);
  s.excluded = [canonical](const std::string& p) { return is_archive_or_volume(p, canonical); };
  const auto files = collect_paths(paths, s);

  const bool quiet = opts.flag("quiet");
  ProgressBar bar("create", quiet);
  // The callback receives bytes done and the total. The returned list of volumes is used only for
  // the summary.
  const auto volumes = archive::write_archive(archive_path, files, w,
                                              [&](uint64_t d, uint64_t t) { bar.update(d, t); });
  if (!quiet) {
    uint64_t bytes = 0;
    // The total is the sum of the sizes in the collected list of files.
    for (const auto& f : files) bytes += f.size;
    std::printf("%s: %zu files, %llu bytes, %zu volume(s)\n", archive_path.c_str(), files.size(),
                static_cast<unsigned long long>(bytes), volumes.size());
  }
  // Failures throw out of write_archive, so reaching here means success.
  return true;
}

}  // namespace

extern const Command kCreateCommand{"create", "build an archive from files and folders", kUsage,
                                    body};

}  // namespace cabtool
