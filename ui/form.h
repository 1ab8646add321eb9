// A top-level form with a fixed dialog frame, shown maximized. With AutoScroll it shows
// scroll bars when its controls reach beyond the client area and moves them when scrolled.
#pragma once

#include <string>

#include "ui/win_control.h"

namespace ui {

class TForm : public TWinControl {
 public:
  // window_class: the class name a driver looks for (the form's own class name).
  TForm(const char* window_class, const std::string& caption);

  void ShowMaximized();
  // Keyboard handling before dispatch: "&" shortcuts of speed buttons, tab navigation.
  bool PreTranslate(MSG& msg);

  bool AutoScroll() const { return auto_scroll_; }
  void SetAutoScroll(bool on);
  POINT ScrollOffset() const override { return offset_; }
  bool LaterChildrenOnTop() const override { return true; }
  // The extent of the laid-out controls (what scrolling must reach).
  SIZE ContentSize() const;
  void UpdateScrollBars();

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  virtual void OnClose();

 private:
  void Scroll(int bar, WPARAM request);
  void ScrollTo(POINT offset);
  bool auto_scroll_ = true;
  bool updating_scroll_ = false;
  POINT offset_{0, 0};
};

}  // namespace ui
