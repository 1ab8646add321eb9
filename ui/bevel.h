// A lowered line or box (window class "TBevel"): the separators of the wizard.
#pragma once

#include "ui/control.h"

namespace ui {

class TBevel : public TControl {
 public:
  TBevel(TWinControl* parent, int id);
  void PaintTo(HDC dc, int x, int y) override;
};

}  // namespace ui
