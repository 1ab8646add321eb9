// A font as the layout names it: face, character height in pixels, italic, colour.
#pragma once

#include <string>
#include <windows.h>

#include "ui/color.h"

namespace ui {

struct TFont {
  std::string name = "MS Sans Serif";
  int height = 11;  // character height in pixels (the em, without internal leading)
  bool italic = false;
  TColor color = clWindowText;
};

// Owns the GDI font made from a TFont; remade when the description changes.
class FontHandle {
 public:
  FontHandle() = default;
  ~FontHandle();
  FontHandle(const FontHandle&) = delete;
  FontHandle& operator=(const FontHandle&) = delete;
  HFONT Get(const TFont& font);

 private:
  HFONT handle_ = nullptr;
  TFont made_;
};

}  // namespace ui
