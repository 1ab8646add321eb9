/*
 * A container whose background is its colour fill with a raised inner edge drawn around it.
 */
#include "ui/panel.h"

namespace ui {

TPanel::TPanel(TWinControl* parent, int id) : TWinControl(parent, id) {
  CreateHandle("TPanel", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, "", true);
}

void TPanel::PaintBackground(HDC dc, int x, int y, int width, int height) {
  TWinControl::PaintBackground(dc, x, y, width, height);
  RECT rc{x, y, x + width, y + height};
  DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
}

// When painting under a sibling, only this background and edge are drawn.
void TPanel::PaintTo(HDC dc, int x, int y) { PaintBackground(dc, x, y, Width(), Height()); }

}  // namespace ui
