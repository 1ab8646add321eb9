// cabtool extract: restores an archive with the installer's own restore component.
#include <cstdio>
#include <string>
#include <vector>

#include "archive/backup.h"
#include "archive/file_io.h"
#include "archive/format.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/entry_format.h"
#include "tools/cabtool/options.h"
#include "tools/cabtool/progress_bar.h"

namespace cabtool {

namespace {

const char kUsage[] =
    "usage: cabtool extract [--full-path] [--mode MODE] [--yes] ARCHIVE DIR\n"
    "\n"
    "Restores the files of ARCHIVE into DIR as the installer does; nothing is written outside "
    "DIR:\n"
    "no link below DIR is followed, and a file already there is replaced by a new one (a hard\n"
    "link to it elsewhere keeps its content). A link, a FIFO or a folder at a file's place, or\n"
    "a volume of ARCHIVE itself, fails that file.\n"
    "\n"
    "  --full-path  keep the stored folders below DIR (default: every file straight into DIR)\n"
    "  --mode MODE  all (default), no-overwrite, newer, existing, existing-newer\n"
    "  --yes        answer the volume prompt by itself: OK when the volume file is there,\n"
    "               Cancel when it is not\n"
    "  --help       this text\n"
    "\n"
    "Without --yes the volume prompt is asked on the terminal (empty line or \"ok\": OK;\n"
    "\"cancel\" or end of input: Cancel).\n"
    "\n"
    "Exit status: 0 every file restored that the mode chose; 1 not (a damaged file, a file that\n"
    "could not be written or whose folder could not be made, each named on stderr, a cancelled\n"
    "volume prompt, volumes that lead in a circle, no archive, DIR not a folder); 2 bad usage\n"
    "or an archive that cannot be read.\n";

// Maps --mode to the restore component's modes, with "all" when the option is absent. Any other
// text is bad usage.
TRestoreMode restore_mode(const Options& opts) {
  const std::string mode = opts.value("mode").value_or("all");
  if (mode == "all") return rmAll;
  if (mode == "no-overwrite") return rmNoOverwrite;
  if (mode == "newer") return rmNewer;
  if (mode == "existing") return rmExisting;
  if (mode == "existing-newer") return rmExistingNewer;
  throw UsageError("unknown --mode " + mode);
}

// Error messages are printed with the current file and the failure detail, and answered OK without
// asking. Other messages prompt on stderr and read a line from stdin. End of input, or a line
// starting with c/C/n/N, cancels: "no" and "cancel" cancel, while an empty line or "yes" gives OK.
archive::MessageResult terminal_box(const TBackupFile& backup, const std::string& text,
                                    archive::MessageKind kind, archive::MessageButtons) {
  if (kind == archive::MessageKind::Error) {
    std::fprintf(stderr, "\ncabtool: %s: %s (%s)\n", text.c_str(),
                 printable(backup.CurrentFile()).c_str(),
                 printable(backup.FailureDetail()).c_str());
    return archive::MessageResult::Ok;
  }
  std::fprintf(stderr, "\n%s [OK/cancel] ", printable(text).c_str());
  std::fflush(stderr);
  char line[64];
  if (!std::fgets(line, sizeof line, stdin)) return archive::MessageResult::Cancel;
  const char c = line[0];
  return c == 'c' || c == 'C' || c == 'n' || c == 'N' ? archive::MessageResult::Cancel
                                                      : archive::MessageResult::Ok;
}

// Why ARCHIVE cannot be restored before trying, or null.
const char* archive_problem(const std::string& path) {
  // Only a regular file yields no problem. The switch covers every kind; the return after it only
  // satisfies the compiler.
  switch (archive::path_kind(path)) {
    case archive::PathKind::None: return "does not exist";
    case archive::PathKind::Folder: return "is a folder, not an archive";
    case archive::PathKind::Other: return "is not a regular file (a FIFO or a device)";
    case archive::PathKind::File: return nullptr;
  }
  return nullptr;
}

// Names every file that should have been restored and was not; true when there was one.
bool report_not_restored(const std::vector<std::string>& no_folder, const TBackupFile& backup) {
  // Each entry in no_folder counts once. A non-empty ErrorText adds one more. Two folder failures
  // plus an error text, for example, print "3 file(s) not restored" and return true.
  for (const std::string& file : no_folder)
    std::fprintf(stderr, "cabtool: not restored: %s (its folder cannot be made)\n",
                 printable(file).c_str());
  const std::size_t count = no_folder.size() + (backup.ErrorText().empty() ? 0 : 1);
  if (count > 0) std::fprintf(stderr, "cabtool: %zu file(s) not restored\n", count);
  return count > 0;
}

// Three digits with leading zeros, e.g. disk 2 becomes "002". That matches the volume extensions
// that create writes.
std::string volume_number(uint16_t disk) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(disk));
  return text;
}

// Called while an exception that stopped the restore is handled: it becomes the run's failure.
[[noreturn]] void raise_stopped_restore() {
  std::fputc('\n', stderr);  // the progress bar or the prompt may have left the line open
  try {
    throw;
  } catch (const archive::EVolumeLoop& e) {
    throw Exception(e.Detail());
  } catch (const archive::EArchiveUnreadable& e) {
    throw EUnreadable(e.Message() + ": " + e.Detail());
  } catch (const std::exception& e) {
    // Damage that fails no file (a skipped file's data, the entry list) stops the reading itself.
    throw EUnreadable(e.what());
  }
}

bool body(const std::vector<std::string>& args) {
  const Options opts(args, {"mode"}, {"full-path", "yes"});
  if (opts.positional().size() != 2) throw UsageError("ARCHIVE and DIR are needed");
  const std::string& path = opts.positional()[0];
  const std::string& dir = opts.positional()[1];
  // An empty folder would send every file back to its stored place.
  if (dir.empty()) throw UsageError("DIR must not be empty");

  // The options and callbacks are set on backup before Restore, which drives them all.
  TBackupFile backup;
  backup.RestoreFullPath = opts.flag("full-path");
  backup.RestoreMode = restore_mode(opts);
  // There is no --quiet here, so the bar is always shown. The progress is a percentage, so it is
  // reported as done out of 100.
  ProgressBar bar("extract", false);
  backup.OnProgress = [&](TBackupFile&, std::string, TPercentage p, bool&) { bar.update(p, 100); };
  // backup is captured by reference so the dialog can read the current file and the failure detail
  // when an error is shown.
  backup.MessageDialog = [&](const std::string& text, archive::MessageKind kind,
                             archive::MessageButtons b) {
    return terminal_box(backup, text, kind, b);
  };
  if (opts.flag("yes")) {
    // With --yes, the needed volume is named from ARCHIVE and the disk number, e.g. disk 3 becomes
    // the "003" volume. The answer is "go" only when that file exists.
    backup.OnNeedDisk = [&](TBackupFile&, uint16_t disk, bool& go) {
      const std::string next = archive::volume_path(path, volume_number(disk));
      go = archive::file_exists(next);
      if (!go) std::fprintf(stderr, "\ncabtool: volume %s is missing\n", printable(next).c_str());
    };
  }
  std::vector<std::string> no_folder;
  // Files whose folder could not be made are collected and reported after the restore rather than
  // stopping it.
  backup.OnFolderFailed = [&](TBackupFile&, const std::string& file) { no_folder.push_back(file); };
  // The archive must be a regular file. DIR may be missing or a folder, but not a file or another
  // kind of entry.
  if (const char* problem = archive_problem(path)) throw Exception(path + " " + problem);
  if (const auto kind = archive::path_kind(dir);
      kind == archive::PathKind::File || kind == archive::PathKind::Other)
    throw Exception(dir + " is not a folder");
  bool restored = false;
  try {
    // An exception leaving Restore means the reading stopped part way. raise_stopped_restore sorts
    // it into failure or unreadable.
    restored = backup.Restore(path, dir);
  } catch (const std::exception&) {
    raise_stopped_restore();
  }
  // Success needs both: no file left unrestored and Restore returning true. Unrestored files are
  // reported even when Restore returned false.
  return !report_not_restored(no_folder, backup) && restored;
}

}  // namespace

extern const Command kExtractCommand{"extract", "restore an archive into a folder", kUsage, body};

}  // namespace cabtool
