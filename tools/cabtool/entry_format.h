// How the reading commands print an entry's date-time.
#pragma once

#include <cstdio>
#include <string>

#include "archive/format.h"

namespace cabtool {

inline std::string format_dos_time(int32_t dos_time) {
  const auto t = archive::unpack_dos_date_time(dos_time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace cabtool
