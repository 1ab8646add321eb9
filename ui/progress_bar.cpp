/*
 * A progress bar read and set through messages to its window, starting with a 0 to 100 range.
 */
#include "ui/progress_bar.h"

#include <commctrl.h>

namespace ui {

TProgressBar::TProgressBar(TWinControl* parent, int id) : TControl(parent, id) {
  // The progress class must be registered before the window can be created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  CreateHandle(PROGRESS_CLASSA, WS_VISIBLE, 0, "", false);
  SetRange(0, 100);
}

int TProgressBar::Position() const {
  return static_cast<int>(SendMessageA(handle_, PBM_GETPOS, 0, 0));
}

void TProgressBar::SetPosition(int position) { SendMessageA(handle_, PBM_SETPOS, position, 0); }

// PBM_SETRANGE32 takes full int bounds.
void TProgressBar::SetRange(int min, int max) { SendMessageA(handle_, PBM_SETRANGE32, min, max); }

}  // namespace ui
