// Colour values of setup.inf ("FromColor", "ToColor"): a colour name or a 32-bit number, both in
// the encoding 0x00BBGGRR, or 0x80000000 plus a Windows system colour index.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace inf {

// The bits of a colour as the toolkit's ui::TColor holds them.
using ColorValue = std::uint32_t;

// The colour of a name, matched without regard to letter case; empty for any other text.
std::optional<ColorValue> IdentToColor(std::string_view name);

// A colour name, or a whole number: leading blanks, then an optional sign and decimal digits or
// "$" and hexadecimal digits, and nothing after. Raises EConvertError
// "'<text>' is not a valid integer value" otherwise.
ColorValue StringToColor(std::string_view text);

}  // namespace inf
