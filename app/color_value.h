// The colour of a "FromColor"/"ToColor" value of setup.inf, for the gradient.
// (Kept apart: the colour names of the reader and the archive component's enumerations
// cannot share a translation unit.)
#pragma once

#include <cstdint>
#include <string>

// Raises EConvertError "'<text>' is not a valid integer value" for a text that is neither
// a colour name nor a whole number.
std::uint32_t ColorValue(const std::string& text);
