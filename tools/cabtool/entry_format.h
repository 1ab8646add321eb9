// How the reading commands print an entry: its date-time, and stored text made safe for a
// terminal.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "archive/format.h"

namespace cabtool {

inline std::string format_dos_time(int32_t dos_time) {
  const auto t = archive::unpack_dos_date_time(dos_time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// Stored names come from the archive's author: control characters in them would reach the
// terminal as commands (title, clearing, colours) or forge further lines. They are written as
// escapes, as "ls -b" does: \n \t \r ..., else \ooo; C1 controls too, raw or UTF-8 encoded.
// Other bytes pass, so names in the system code page and in UTF-8 read as they are.
// The length of the valid UTF-8 sequence of two to four bytes at text[i], or 0.
inline std::size_t utf8_length(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  const std::size_t n = c >= 0xC2 && c <= 0xDF   ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

inline std::string printable(std::string_view text) {
  static const char kShort[] = "abtnvfr";  // the C escapes of 7 to 13
  std::string out;
  out.reserve(text.size());
  auto escape = [&out](unsigned char c) {
    char code[8];
    if (c >= 7 && c <= 13)
      std::snprintf(code, sizeof code, "\\%c", kShort[c - 7]);
    else
      std::snprintf(code, sizeof code, "\\%03o", c);
    out += code;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8_length(text, i);
    const bool c1_in_utf8 = n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (n > 0 && !c1_in_utf8) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c1_in_utf8)
      escape(c);
    else
      out += static_cast<char>(c);
    ++i;
  }
  return out;
}

}  // namespace cabtool
