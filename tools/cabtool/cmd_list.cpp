// cabtool list: one line per stored file, volumes followed.
#include <cinttypes>
#include <cstdio>

#include "archive/reader.h"
#include "archive/walker.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/entry_format.h"
#include "tools/cabtool/options.h"

namespace cabtool {

namespace {

const char kUsage[] =
    "usage: cabtool list ARCHIVE\n"
    "\n"
    "Prints one line per stored file: decoded size, date-time, stream kind (EC2, ECS) and the\n"
    "stored name; further volumes (ARCHIVE's name with the extension .002, ...) are read from\n"
    "beside ARCHIVE. The last line sums up.\n"
    "\n"
    "Control characters in stored names are shown as escapes (\\n, \\033, ...).\n"
    "\n"
    "Exit status: 0 listed, 1 the archive is damaged, a volume is missing or the volumes lead in\n"
    "a circle, 2 bad usage or an unreadable archive.\n";

// Takes exactly one ARCHIVE and no options. walk_archive calls the lambda once per stored entry in
// order, and files and bytes sum them for the last line. The catches map archive failures onto the
// dispatcher's statuses: damage and volume loops become a plain Exception (status 1), and an
// unreadable archive becomes EUnreadable (status 2).
bool body(const std::vector<std::string>& args) {
  const Options opts(args, {}, {});
  if (opts.positional().size() != 1) throw UsageError("one ARCHIVE is needed");
  uint64_t files = 0, bytes = 0;
  try {
    const auto summary =
        archive::walk_archive(opts.positional()[0], [&](const archive::WalkedEntry& e) {
          // Stored names go through printable so their control characters reach the terminal as
          // escapes.
          std::printf("%12" PRIu64 "  %s  %-7s  %s\n", e.size, format_dos_time(e.dos_time).c_str(),
                      e.kinds.c_str(), printable(e.name).c_str());
          ++files;
          bytes += e.size;
        });
    std::printf("%" PRIu64 " files, %" PRIu64 " bytes, %d volume(s)\n", files, bytes,
                summary.volumes);
  } catch (const archive::EDamagedEntry& e) {
    throw Exception("damaged archive at " + e.Entry() + ": " + e.Message());
  } catch (const archive::EMissingVolume&) {
    // Rethrown as it is, ahead of the Exception catch below, so a missing volume is never turned
    // into EUnreadable.
    throw;
  } catch (const archive::EVolumeLoop& e) {
    throw Exception(e.Detail());
  } catch (const archive::EArchiveUnreadable& e) {
    throw EUnreadable(e.Message() + ": " + e.Detail());
  } catch (const Exception& e) {
    throw EUnreadable(e.Message());
  }
  return true;
}

}  // namespace

extern const Command kListCommand{"list", "show the files of an archive", kUsage, body};

}  // namespace cabtool
