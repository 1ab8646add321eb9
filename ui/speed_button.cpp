/*
 * A flat, owner-painted button. Mouse messages drive its hot and pressed states, and painting
 * shows them. A release inside it, BM_CLICK, or a matching letter found by DialogChar calls Click.
 */
#include "ui/speed_button.h"

#include <cctype>

#include "sys/scoped_handle.h"
#include "ui/win_control.h"

namespace ui {

char AccelChar(const std::string& caption) {
  // A final lone "&" gives no letter; for "Save && &Exit" the result is 'E'.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1];
    ++i;  // "&&" is a literal ampersand
  }
  return 0;
}

TSpeedButton::TSpeedButton(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("TSpeedButton", WS_VISIBLE, 0, "", true);
}

bool TSpeedButton::IsAccel(char ch) const {
  char accel = AccelChar(Text());
  // Letters match case-insensitively, so e fires "&Exit".
  return accel && std::toupper(static_cast<unsigned char>(accel)) ==
                      std::toupper(static_cast<unsigned char>(ch));
}

void TSpeedButton::Click() {
  if (Enabled() && OnClick) OnClick();
}

void TSpeedButton::PaintTo(HDC dc, int x, int y) {
  RECT rc{x, y, x + Width(), y + Height()};
  // The parent's brush under the text makes the button look flat on its container.
  if (Parent()) FillRect(dc, &rc, Parent()->BackgroundBrush());
  bool enabled = Enabled();
  if (enabled && (pressed_ || hot_))
    DrawEdge(dc, &rc, pressed_ ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  std::string text = Text();
  const sys::ScopedSelect font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  if (pressed_) OffsetRect(&rc, 1, 1);
  UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (enabled) {
    SetTextColor(dc, ColorToRGB(font_.color));
    DrawTextA(dc, text.c_str(), -1, &rc, format);
  } else {
    // Embossed look of a disabled caption.
    OffsetRect(&rc, 1, 1);
    // Disabled text is drawn twice: first in the highlight colour, one pixel down and right, then
    // in the shadow colour over it.
    SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawTextA(dc, text.c_str(), -1, &rc, format);
    OffsetRect(&rc, -1, -1);
    SetTextColor(dc, ColorToRGB(clBtnShadow));
    DrawTextA(dc, text.c_str(), -1, &rc, format);
  }
}

void TSpeedButton::OnMouseMove() {
  if (hot_) return;
  hot_ = true;
  // hot_ is set once on entry; TrackMouseEvent asks for the WM_MOUSELEAVE that clears it.
  TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, handle_, 0};
  TrackMouseEvent(&tme);
  Invalidate();
}

void TSpeedButton::OnButtonUp(LPARAM lp) {
  if (!pressed_) return;
  pressed_ = false;
  ReleaseCapture();
  Invalidate();
  // Coordinates are signed: while the mouse is captured, a release to the left of or above the
  // button gives negatives, which PtInRect rejects.
  POINT pt{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  RECT rc{0, 0, Width(), Height()};
  if (PtInRect(&rc, pt)) Click();
}

LRESULT TSpeedButton::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ENABLE:
      // Enabling or disabling drops any hover or press in progress.
      pressed_ = hot_ = false;
      Invalidate();
      return 0;
    case WM_SETTEXT: {
      LRESULT result = TControl::HandleMessage(msg, wp, lp);
      Invalidate();
      return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Capture keeps WM_LBUTTONUP coming here even when the release is outside; a double click
      // counts as a new press.
      pressed_ = true;
      SetCapture(handle_);
      Invalidate();
      return 0;
    case WM_LBUTTONUP: OnButtonUp(lp); return 0;
    case WM_MOUSEMOVE: OnMouseMove(); return 0;
    case WM_MOUSELEAVE:
      hot_ = false;
      Invalidate();
      return 0;
    case BM_CLICK: Click(); return 0;
  }
  return TControl::HandleMessage(msg, wp, lp);
}

}  // namespace ui
