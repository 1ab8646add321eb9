// The full name (name id 4) of a TrueType font, read from its name table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace install {

// Prefers the Windows Unicode record in US English, then any Windows Unicode record, then the
// Macintosh Roman one. Unicode names become single-byte text (characters above 255 as "?").
// Empty for data that is not a readable font.
std::optional<std::string> TrueTypeFullName(const std::vector<uint8_t>& font);

}  // namespace install
