// cabtool test: decodes the whole archive, writing nothing, and names the first damaged file.
#include <cinttypes>
#include <cstdio>

#include "archive/reader.h"
#include "archive/walker.h"
#include "tools/cabtool/entry_format.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/options.h"

namespace cabtool {

namespace {

const char kUsage[] =
    "usage: cabtool test ARCHIVE\n"
    "\n"
    "Decodes every stored file of ARCHIVE and its further volumes without writing anything, and\n"
    "reports the first damaged file.\n"
    "\n"
    "Exit status: 0 intact, 1 damaged, a volume missing or volumes that lead in a circle, 2 bad\n"
    "usage or an unreadable archive.\n";

// Like list, but it prints no entries: damage, a missing volume and a volume loop are reported on
// stdout and return false, giving status 1 with no stderr message. An unreadable archive still
// maps to EUnreadable and status 2.
bool body(const std::vector<std::string>& args) {
  const Options opts(args, {}, {});
  if (opts.positional().size() != 1) throw UsageError("one ARCHIVE is needed");
  uint64_t files = 0, bytes = 0;
  try {
    archive::walk_archive(opts.positional()[0], [&](const archive::WalkedEntry& e) {
      ++files;
      bytes += e.size;
    });
  } catch (const archive::EDamagedEntry& e) {
    // Both the entry name and the message may carry text from the archive, so both are escaped.
    std::printf("damaged: %s (%s)\n", printable(e.Entry()).c_str(), printable(e.what()).c_str());
    return false;
  } catch (const archive::EMissingVolume& e) {
    std::printf("incomplete: %s\n", printable(e.what()).c_str());
    return false;
  } catch (const archive::EVolumeLoop& e) {
    std::printf("damaged: %s\n", printable(e.Detail()).c_str());
    return false;
  } catch (const archive::EArchiveUnreadable& e) {
    throw EUnreadable(e.Message() + ": " + e.Detail());
  } catch (const Exception& e) {
    throw EUnreadable(e.Message());
  }
  // Reached only when the walk finished without an exception.
  std::printf("ok: %" PRIu64 " files, %" PRIu64 " bytes\n", files, bytes);
  return true;
}

}  // namespace

extern const Command kTestCommand{
    "test", "decode a whole archive and report the first damaged file", kUsage, body};

}  // namespace cabtool
