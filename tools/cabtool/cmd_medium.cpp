// cabtool medium: builds a whole distribution medium from a setup.inf and three folders.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "archive/file_io.h"
#include "archive/format.h"
#include "archive/writer.h"
#include "base/text_rules.h"
#include "inf/ini_file.h"
#include "tools/cabtool/options.h"
#include "tools/cabtool/medium_check.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/medium_files.h"
#include "tools/cabtool/medium_options.h"
#include "tools/cabtool/progress_bar.h"
#include "tools/cabtool/medium_report.h"
#include "tools/cabtool/medium_sources.h"

namespace cabtool {

namespace {

const char kUsage[] =
    "usage: cabtool medium --inf SETUP.INF --root DIR --engine DIR [options] OUT\n"
    "\n"
    "Builds a distribution medium in the folder OUT: setup.inf, setup.cab (and setup.002, ...\n"
    "with --disk-size), the files that the softwares' <key>_Files sections list and each\n"
    "software's \"Executable\" (both taken flat from --files by file name), and setup.exe.\n"
    "setup.cab holds root.cab, made of the contents of --root, and engine.cab, made of the\n"
    "contents of --engine; the installer restores both flat (without folders) into the\n"
    "installation folder and its engine folder, so file names must differ within each.\n"
    "SETUP.INF is checked first as by check-inf; a medium the installer would reject is not "
    "built.\n"
    "\n"
    "  --inf FILE          the setup information file\n"
    "  --root DIR          files for the installation folder\n"
    "  --engine DIR        files for the engine folder\n"
    "  --files DIR         listed files and executables\n"
    "  --setup FILE        the installer program, copied as setup.exe\n"
    "  --disk-size BYTES   no volume of setup.cab larger than BYTES (e.g. 1457664)\n"
    "  --method ec2|ecs    data streams of the three archives (default ec2)\n"
    "  --level 0-9         compression effort, 0 stores (default 6)\n"
    "  --mtime DATETIME    one date-time (YYYY-MM-DD[ HH:MM:SS]) for every stored file\n"
    "  --quiet             no progress bar, no listing\n"
    "  --help              this text\n"
    "\n"
    "Date-times are stored as local times of this machine (TZ is honoured); see create --help.\n"
    "Exit status: 0 success, 1 failure (or a setup.inf with errors), 2 bad usage.\n";

const char kSetupCab[] = "setup.cab";

// An option given with an empty value counts as absent: "--root=" fails like a missing --root.
std::string required(const Options& opts, const char* name) {
  const auto v = opts.value(name);
  if (!v || v->empty()) throw UsageError(std::string("--") + name + " is needed");
  return *v;
}

// The installer restores root.cab and engine.cab flat: two files of one name would collide.
void check_flat(const std::vector<archive::SourceFile>& files, const std::string& dir) {
  // Names are compared by their file-name part only, case-insensitively, so "a\X.DLL" and
  // "b\x.dll" collide.
  std::vector<std::string> seen;
  for (const auto& f : files) {
    const std::string name = text::FileNamePart(f.stored_name);
    for (const std::string& s : seen)
      if (SameText(s, name))
        throw Exception("Two files named " + name + " in " + dir +
                        ": the installer restores them into one folder");
    seen.push_back(name);
  }
}

// Starts from the packed value of a default DosDateTime, so an empty folder still yields a date.
// Comparing as uint32_t keeps a packed value with the top bit set from counting as older than all
// others.
int32_t newest(const std::vector<archive::SourceFile>& files) {
  uint32_t t = uint32_t(archive::pack_dos_date_time(archive::DosDateTime{}));
  for (const auto& f : files) t = std::max(t, uint32_t(f.dos_time));
  return int32_t(t);
}

// Writes one inner archive into OUT under a work name and returns its entry for setup.cab.
archive::SourceFile inner_archive(const std::string& dir, const std::string& stored,
                                  const std::string& work, const archive::WriterOptions& w,
                                  const SourceOptions& s, bool quiet) {
  const auto files = collect_contents(dir, s);
  check_flat(files, dir);
  ProgressBar bar(stored, quiet);
  // Only setup.cab is split into volumes; the inner archives are always written whole, whatever
  // the writer options hold.
  archive::WriterOptions inner = w;
  inner.volume_size = 0;
  archive::write_archive(work, files, inner, [&](uint64_t d, uint64_t t) { bar.update(d, t); });
  archive::File f;
  // The finished work file is reopened only to learn its size, which its entry in setup.cab
  // records.
  if (!f.open_read(work)) throw Exception("Cannot open " + work);
  // Stored as "C:\engine.cab" or "C:\root.cab"; its date is --mtime when given, else the newest
  // date among the files it holds.
  return archive::SourceFile{"C:\\" + stored, work, uint64_t(f.size()),
                             s.mtime.value_or(newest(files))};
}

// The files OUT receives besides the archives; raises when one is missing.
std::vector<std::pair<std::string, std::string>> extra_files(
    const InfReport& report, const std::optional<std::string>& files) {
  // names keeps the found names, so a file listed by several softwares, in any case, is copied
  // once.
  std::vector<std::pair<std::string, std::string>> copies;
  std::vector<std::string> names;
  auto add = [&](const std::string& wanted, bool must) {
    // Without --files, a listed file stops the build, while a missing executable is simply not
    // copied.
    if (!files) {
      if (must) throw Exception("setup.inf lists " + wanted + ": --files DIR is needed");
      return;
    }
    const std::string found = find_file(*files, wanted);
    if (found.empty()) return;  // check_inf has judged it already
    for (const std::string& n : names)
      if (SameText(n, found)) return;
    names.push_back(found);
    copies.emplace_back(join_path(*files, found), found);
  };
  for (const SoftwareReport& sw : report.softwares) {
    for (const std::string& listed : sw.listed_files) add(listed, true);
    if (!sw.executable.empty()) add(sw.executable, false);
  }
  return copies;
}

void write_medium(const Options& opts, const InfReport& report, const std::string& inf,
                  const std::string& out) {
  archive::WriterOptions w = writer_options(opts);
  const SourceOptions s = source_options(opts);
  const bool quiet = opts.flag("quiet");
  const auto copies = extra_files(report, opts.value("files"));
  if (!archive::make_folders(out)) throw Exception("Cannot create the folder " + out);

  // Both work files live in OUT until setup.cab has absorbed them.
  const std::string root_work = join_path(out, "root.cab.part");
  const std::string engine_work = join_path(out, "engine.cab.part");
  struct Cleanup {
    std::vector<std::string> paths;
    ~Cleanup() {
      for (const auto& p : paths) archive::remove_file(p);
    }
  } cleanup{{root_work, engine_work}};
  // The order here is the order in which the two archives are stored in setup.cab: engine.cab
  // first, then root.cab.
  const std::vector<archive::SourceFile> inner = {
      inner_archive(required(opts, "engine"), "engine.cab", engine_work, w, s, quiet),
      inner_archive(required(opts, "root"), "root.cab", root_work, w, s, quiet)};

  // Range-checked to at least 1; without --disk-size the size is 0, as for the inner archives.
  w.volume_size = opts.number("disk-size", 1, INT64_MAX).value_or(0);
  std::vector<std::string> volumes;
  {
    // The block ends this bar's lifetime before any copy or listing begins.
    ProgressBar bar(kSetupCab, quiet);
    // volumes receives the paths of setup.cab and its further volumes; the listing below starts
    // with them.
    volumes = archive::write_archive(join_path(out, kSetupCab), inner, w,
                                     [&](uint64_t d, uint64_t t) { bar.update(d, t); });
  }
  copy_file(inf, join_path(out, "setup.inf"));
  for (const auto& [from, name] : copies) copy_file(from, join_path(out, name));
  if (const auto setup = opts.value("setup")) copy_file(*setup, join_path(out, "setup.exe"));
  if (!quiet) {
    // The listing order is volumes, setup.inf, the extra files, then setup.exe.
    std::vector<std::string> listing = volumes;
    listing.push_back(join_path(out, "setup.inf"));
    for (const auto& c : copies) listing.push_back(join_path(out, c.second));
    if (opts.value("setup")) listing.push_back(join_path(out, "setup.exe"));
    for (const auto& p : listing) std::printf("%s\n", archive::native_path(p).c_str());
  }
}

// Every option is validated before IniFile::Load or any file work, so a bad option always yields
// status 2 and leaves OUT untouched.
bool body(const std::vector<std::string>& args) {
  const Options opts(
      args, {"inf", "root", "engine", "files", "setup", "disk-size", "method", "level", "mtime"},
      {"quiet"});
  if (opts.positional().size() != 1) throw UsageError("one OUT folder is needed");
  const std::string inf = required(opts, "inf");
  required(opts, "root");
  required(opts, "engine");
  writer_options(opts);  // bad options are usage errors before any work
  source_options(opts);
  // The result is discarded: the call only turns a bad --disk-size into a usage error here.
  opts.number("disk-size", 1, INT64_MAX);

  std::string problem;
  const auto ini = IniFile::Load(inf, &problem);
  if (!ini) throw Exception("Cannot read the setup information file: " + problem);
  const auto files = opts.value("files");
  if (files && !archive::folder_exists(*files)) throw Exception("No folder " + *files);
  const auto setup = opts.value("setup");
  if (setup && !archive::file_exists(*setup)) throw Exception("No file " + *setup);
  const InfReport report = check_inf(*ini, files);
  // With errors, the report is printed even under --quiet, so the refusal below has its reasons
  // shown.
  if (report.errors() > 0 || !opts.flag("quiet")) print_report(report, inf, opts.flag("quiet"));
  if (report.errors() > 0) throw Exception("setup.inf has errors: no medium built");
  write_medium(opts, report, inf, opts.positional()[0]);
  return true;
}

}  // namespace

extern const Command kMediumCommand{"medium", "build a whole distribution medium from a folder",
                                    kUsage, body};

}  // namespace cabtool
