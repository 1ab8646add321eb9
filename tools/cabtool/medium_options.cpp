/*
 * Turns the parsed options shared by create and medium into archive writer settings and source
 * collector settings. Any malformed value raises UsageError.
 */
#include "tools/cabtool/medium_options.h"

#include <cctype>

namespace cabtool {

archive::WriterOptions writer_options(const Options& opts) {
  archive::WriterOptions w;
  // The method defaults to ec2, and only the all-lower or all-upper spelling is accepted, so "Ec2"
  // is refused.
  const std::string method = opts.value("method").value_or("ec2");
  if (method == "ec2" || method == "EC2")
    w.method = archive::Method::Zlib;
  else if (method == "ecs" || method == "ECS")
    w.method = archive::Method::Lzrw;
  else
    throw UsageError("--method takes ec2 or ecs, not '" + method + "'");
  // The level defaults to 6, and number() itself raises UsageError outside 0 to 9.
  w.level = int(opts.number("level", 0, 9).value_or(6));
  return w;
}

SourceOptions source_options(const Options& opts) {
  SourceOptions s;
  if (const auto drive = opts.value("drive")) {
    if (drive->size() != 1 || !std::isalpha(static_cast<unsigned char>((*drive)[0])))
      throw UsageError("--drive takes one letter, not '" + *drive + "'");
    // The letter is stored in upper case, so --drive d gives stored names starting "D:\".
    s.drive = char(std::toupper(static_cast<unsigned char>((*drive)[0])));
  }
  if (const auto mtime = opts.value("mtime")) {
    s.mtime = parse_dos_date_time(*mtime);
    if (!s.mtime)
      throw UsageError("--mtime takes YYYY-MM-DD[ HH:MM:SS] between 1980 and 2107, not '" + *mtime +
                       "'");
  }
  return s;
}

}  // namespace cabtool
