#include "ui/bevel.h"

namespace ui {

TBevel::TBevel(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("TBevel", WS_VISIBLE, 0, "", true);
}

// Shadow on the top and left edges, highlight on the bottom and right: a 2-pixel-high
// bevel thus reads as an etched line.
void TBevel::PaintTo(HDC dc, int x, int y) {
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  int w = Width(), h = Height();
  RECT top{x, y, x + w, y + 1}, left{x, y, x + 1, y + h};
  RECT bottom{x, y + h - 1, x + w, y + h}, right{x + w - 1, y, x + w, y + h};
  FillRect(dc, &bottom, light);
  FillRect(dc, &right, light);
  top.right -= 1;
  left.bottom -= 1;
  FillRect(dc, &top, shadow);
  FillRect(dc, &left, shadow);
}

}  // namespace ui
