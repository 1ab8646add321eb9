// Colour values of setup.inf ("FromColor", "ToColor"): a colour name or a 32-bit number, both in
// the encoding 0x00BBGGRR, or 0x80000000 plus a Windows system colour index.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

using TColor = int32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clRed = 0x000000FF;
constexpr TColor clBlue = 0x00FF0000;
constexpr TColor clNone = 0x1FFFFFFF;

// The colour of a name, matched without regard to letter case; empty for any other text.
std::optional<TColor> IdentToColor(std::string_view name);

// A colour name, or a whole number: leading blanks, then an optional sign and decimal digits or
// "$" and hexadecimal digits, and nothing after. Raises EConvertError
// "'<text>' is not a valid integer value" otherwise.
TColor StringToColor(std::string_view text);
