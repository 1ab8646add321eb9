/*
 * Draws a transparent label that sizes itself. Changing the text or the font re-measures it
 * through AdjustSize and resizes it; painting has the parent paint what lies under the label into
 * an off-screen buffer, then draws the text over it. Double clicks go to OnDblClick.
 */
#include "ui/label.h"

#include "sys/scoped_handle.h"
#include "ui/buffered_paint.h"
#include "ui/win_control.h"

namespace ui {

TLabel::TLabel(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("TLabel", WS_VISIBLE, 0, "", true);
}

void TLabel::SetText(const std::string& text) {
  TControl::SetText(text);
  AdjustSize();
  // What showed through the old text must show again where the label shrank.
  if (Parent()) Parent()->Repaint();
}

void TLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void TLabel::FontChanged() {
  AdjustSize();
  Invalidate();
}

// Sizes the label to its text (an empty text keeps the height of one line).
void TLabel::AdjustSize() {
  std::string text = Text();
  RECT rc{0, 0, 0, 0};
  {
    const sys::ScopedWindowDc screen(nullptr);
    const sys::ScopedSelect font(screen.Get(), FontHandle());
    // DT_CALCRECT only measures: rc gets the text's width and line height and nothing is drawn.
    DrawTextA(screen.Get(), text.empty() ? " " : text.c_str(), -1, &rc,
              DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  }
  int width = text.empty() ? 0 : rc.right;
  int left = Left();
  // A right-justified label keeps its right edge: left 100 and width 60 end at 160, so a new width
  // of 40 puts the left at 120.
  if (alignment_ == TAlignment::taRightJustify) left = Left() + Width() - width;
  SetBounds(left, Top(), width, rc.bottom);
}

void TLabel::PaintTo(HDC dc, int x, int y) {
  std::string text = Text();
  const sys::ScopedSelect font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(font_.color));
  RECT rc{x, y, x + Width(), y + Height()};
  UINT align = alignment_ == TAlignment::taRightJustify ? DT_RIGHT : DT_LEFT;
  DrawTextA(dc, text.c_str(), -1, &rc, DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP | align);
}

void TLabel::OnPaint() {
  PaintBuffered(handle_, [this](HDC dc) {
    // The label has no background of its own, so the parent's painting under it goes into the same
    // buffer first.
    if (Parent()) Parent()->PaintUnder(this, dc, 0, 0);
    PaintTo(dc, 0, 0);
  });
}

LRESULT TLabel::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // A double click is handled here and not passed on.
  if (msg == WM_LBUTTONDBLCLK) {
    if (OnDblClick) OnDblClick();
    return 0;
  }
  return TControl::HandleMessage(msg, wp, lp);
}

}  // namespace ui
