/*
 * Copies a file in 64 KiB chunks through the archive file layer, carrying over its MS-DOS
 * date-time, and looks up a folder entry by name without regard to case.
 */
#include "tools/cabtool/medium_files.h"

#include <vector>

#include "archive/file_io.h"
#include "base/exception.h"
#include "inf/ini_file.h"

namespace cabtool {

void copy_file(const std::string& from, const std::string& to) {
  archive::File in, out;
  if (!in.open_read(from)) throw Exception("Cannot open " + from);
  if (!out.create(to)) throw Exception("Cannot create " + to);
  std::vector<char> buf(1 << 16);
  for (;;) {
    const std::ptrdiff_t got = in.read(buf.data(), buf.size());
    if (got < 0) throw Exception("Cannot read " + from);
    // A read of zero bytes ends the copy, and a negative count is a read failure.
    if (got == 0) break;
    if (!out.write(buf.data(), std::size_t(got))) throw Exception("Cannot write " + to);
  }
  // The date-time is set only after all data is written, and only when the source's can be read.
  if (const auto time = archive::file_dos_time(from)) out.set_dos_time(*time);
}

std::string find_file(const std::string& folder, const std::string& name) {
  if (const auto entries = archive::list_folder(folder))
    for (const auto& e : *entries)
      if (!e.is_folder && SameText(e.name, name)) return e.name;
  // A folder that cannot be listed gives the same empty result as no match.
  return {};
}

}  // namespace cabtool
