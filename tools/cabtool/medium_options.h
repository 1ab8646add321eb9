// Options shared by create and medium: method, level, drive and a fixed date-time.
#pragma once

#include "archive/writer.h"
#include "tools/cabtool/options.h"
#include "tools/cabtool/medium_sources.h"

namespace cabtool {

// --method ec2|ecs and --level 0-9 (UsageError on anything else).
archive::WriterOptions writer_options(const Options& opts);
// --drive LETTER and --mtime DATETIME.
SourceOptions source_options(const Options& opts);

}  // namespace cabtool
