// A flat button that never takes the focus. Window class "TSpeedButton", text: the caption
// with its "&". Clicked by the mouse, by BM_CLICK, or by its "&" letter (Alt+letter, or the
// letter alone where the focused control takes no text), each only while enabled.
#pragma once

#include <functional>

#include "ui/control.h"

namespace ui {

class TSpeedButton : public TControl {
 public:
  TSpeedButton(TWinControl* parent, int id);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  bool IsAccel(char ch) const;
  void Click();

  std::function<void()> OnClick;

  void PaintTo(HDC dc, int x, int y) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void OnMouseMove();
  void OnButtonUp(LPARAM lp);
  bool pressed_ = false;
  bool hot_ = false;
};

// The letter after the first single "&" of a caption, or 0.
char AccelChar(const std::string& caption);

}  // namespace ui
