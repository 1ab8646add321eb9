/*
 * Casts the colour StringToColor finds for a text to an unsigned 32-bit value.
 */
#include "app/color_value.h"

#include "inf/colors.h"

std::uint32_t ColorValue(const std::string& text) {
  return static_cast<std::uint32_t>(StringToColor(text));
}
