// A gradient: Steps horizontal bands from FromColor at the top to ToColor at the bottom,
// over the whole control (window class "TFountainFill"). Painted from an off-screen bitmap,
// so it does not flicker.
#pragma once

#include "ui/control.h"

namespace ui {

class TFountainFill : public TControl {
 public:
  TFountainFill(TWinControl* parent, int id);

  TColor FromColor() const { return from_; }
  void SetFromColor(TColor color);
  TColor ToColor() const { return to_; }
  void SetToColor(TColor color);
  int Steps() const { return steps_; }
  void SetSteps(int steps);

  // The colour of band `band` of `steps` bands.
  static COLORREF BandColor(COLORREF from, COLORREF to, int band, int steps);

  void PaintTo(HDC dc, int x, int y) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  TColor from_ = clBlue;
  TColor to_ = clBlack;
  int steps_ = 100;
};

}  // namespace ui
