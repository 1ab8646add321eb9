/*
 * Bit 31 selects a system colour by the low byte; otherwise the top byte is cleared.
 */
#include "ui/color.h"

namespace ui {

COLORREF ColorToRGB(TColor color) {
  if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return color & 0x00FFFFFFu;
}

}  // namespace ui
