// A check box (system class "Button", BS_CHECKBOX): the program sets it, clicks do not.
#pragma once

#include "ui/control.h"

namespace ui {

class TCheckBox : public TControl {
 public:
  TCheckBox(TWinControl* parent, int id);
  bool Checked() const;
  void SetChecked(bool checked);
};

}  // namespace ui
