// A progress bar (common control "msctls_progress32"), range 0 to 100 unless set.
#pragma once

#include "ui/control.h"

namespace ui {

class TProgressBar : public TControl {
 public:
  TProgressBar(TWinControl* parent, int id);
  int Position() const;
  void SetPosition(int position);
  void SetRange(int min, int max);
};

}  // namespace ui
