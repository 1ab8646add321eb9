/*
 * Paints a vertical gradient as steps_ solid bands. Each setter, and each resize, invalidates the
 * control for a repaint; PaintTo splits the height among the bands and BandColor interpolates each
 * channel linearly.
 */
#include "ui/fountain_fill.h"

#include "sys/scoped_handle.h"

namespace ui {

TFountainFill::TFountainFill(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("TFountainFill", WS_VISIBLE, 0, "", true);
}

void TFountainFill::SetFromColor(TColor color) {
  from_ = color;
  Invalidate();
}

void TFountainFill::SetToColor(TColor color) {
  to_ = color;
  Invalidate();
}

void TFountainFill::SetSteps(int steps) {
  // At least one band, so PaintTo never divides by zero and one band is plain FromColor.
  steps_ = steps < 1 ? 1 : steps;
  Invalidate();
}

COLORREF TFountainFill::BandColor(COLORREF from, COLORREF to, int band, int steps) {
  if (steps <= 1) return from;
  // Band 0 gets `from` and band steps - 1 gets `to` exactly; division rounds toward zero. A
  // channel from 0 to 255 in 3 bands gives 0, 127, 255.
  auto mix = [&](int a, int b) { return a + (b - a) * band / (steps - 1); };
  return RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
             mix(GetBValue(from), GetBValue(to)));
}

void TFountainFill::PaintTo(HDC dc, int x, int y) {
  COLORREF from = ColorToRGB(from_), to = ColorToRGB(to_);
  int height = Height();
  for (int band = 0; band < steps_; ++band) {
    // Edges at band * height / steps_ cover the height exactly: height 10 in 4 bands gives edges
    // 0, 2, 5, 7, 10. With more bands than pixels some bands are empty.
    RECT rc{x, y + band * height / steps_, x + Width(), y + (band + 1) * height / steps_};
    if (rc.bottom <= rc.top) continue;
    const sys::ScopedGdiObject brush(CreateSolidBrush(BandColor(from, to, band, steps_)));
    FillRect(dc, &rc, static_cast<HBRUSH>(brush.Get()));
  }
}

LRESULT TFountainFill::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_SIZE) Invalidate();  // bands depend on the height
  return TControl::HandleMessage(msg, wp, lp);
}

}  // namespace ui
