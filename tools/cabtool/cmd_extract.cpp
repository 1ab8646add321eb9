// cabtool extract: restores an archive with the installer's own restore component.
#include <cstdio>
#include <string>

#include "archive/backup.h"
#include "archive/file_io.h"
#include "archive/format.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/medium_args.h"
#include "tools/cabtool/medium_progress.h"

namespace cabtool {

namespace {

const char kUsage[] =
    "usage: cabtool extract [--full-path] [--mode MODE] [--yes] ARCHIVE DIR\n"
    "\n"
    "Restores the files of ARCHIVE into DIR as the installer does; nothing is written outside DIR.\n"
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
    "Exit status: 0 restored, 1 not restored (a damaged file, a cancelled volume prompt, no\n"
    "archive), 2 bad usage or an archive that cannot be read.\n";

TRestoreMode restore_mode(const Options& opts) {
  const std::string mode = opts.value("mode").value_or("all");
  if (mode == "all") return rmAll;
  if (mode == "no-overwrite") return rmNoOverwrite;
  if (mode == "newer") return rmNewer;
  if (mode == "existing") return rmExisting;
  if (mode == "existing-newer") return rmExistingNewer;
  throw UsageError("unknown --mode " + mode);
}

archive::MessageResult terminal_box(const TBackupFile& backup, const std::string& text,
                                    archive::MessageKind kind, archive::MessageButtons) {
  if (kind == archive::MessageKind::Error) {
    std::fprintf(stderr, "\ncabtool: %s: %s\n", text.c_str(), backup.CurrentFile().c_str());
    return archive::MessageResult::Ok;
  }
  std::fprintf(stderr, "\n%s [OK/cancel] ", text.c_str());
  std::fflush(stderr);
  char line[64];
  if (!std::fgets(line, sizeof line, stdin)) return archive::MessageResult::Cancel;
  const char c = line[0];
  return c == 'c' || c == 'C' || c == 'n' || c == 'N' ? archive::MessageResult::Cancel
                                                       : archive::MessageResult::Ok;
}

std::string volume_number(uint16_t disk) {
  char text[8];
  std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(disk));
  return text;
}

int body(const std::vector<std::string>& args) {
  const Options opts(args, {"mode"}, {"full-path", "yes"});
  if (opts.positional().size() != 2) throw UsageError("ARCHIVE and DIR are needed");
  const std::string& path = opts.positional()[0];
  const std::string& dir = opts.positional()[1];
  // An empty folder would send every file back to its stored place.
  if (dir.empty()) throw UsageError("DIR must not be empty");

  TBackupFile backup;
  backup.RestoreFullPath = opts.flag("full-path");
  backup.RestoreMode = restore_mode(opts);
  ProgressBar bar("extract", false);
  backup.OnProgress = [&](TBackupFile&, std::string, TPercentage p, bool&) { bar.update(p, 100); };
  backup.MessageBox = [&](const std::string& text, archive::MessageKind kind, archive::MessageButtons b) {
    return terminal_box(backup, text, kind, b);
  };
  if (opts.flag("yes")) {
    backup.OnNeedDisk = [&](TBackupFile&, uint16_t disk, bool& go) {
      const std::string next = archive::volume_path(path, volume_number(disk));
      go = archive::file_exists(next);
      if (!go) std::fprintf(stderr, "\ncabtool: volume %s is missing\n", next.c_str());
    };
  }
  if (!archive::file_exists(path)) {
    std::fprintf(stderr, "cabtool: no archive %s\n", path.c_str());
    return 1;
  }
  try {
    return backup.Restore(path, dir) ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "\ncabtool: %s\n", e.what());
    return 2;
  }
}

}  // namespace

int cmd_extract(const std::vector<std::string>& args) { return run_command(args, kUsage, body); }

}  // namespace cabtool
