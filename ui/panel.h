// A raised panel holding controls (window class "TPanel").
#pragma once

#include "ui/win_control.h"

namespace ui {

class TPanel : public TWinControl {
 public:
  TPanel(TWinControl* parent, int id);
  void PaintTo(HDC dc, int x, int y) override;

 protected:
  void PaintBackground(HDC dc, int x, int y, int width, int height) override;
};

}  // namespace ui
