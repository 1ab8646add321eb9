/*
 * Keeps a container's children in a list used for painting, scaling, letter search and
 * notification routing. A colour set on a container spreads to the containers nested in it, and
 * the brush is rebuilt when next asked for. Messages from child windows go back to the child
 * objects through Reflect. PaintUnder lets a child draw the parent's background and earlier
 * siblings behind itself.
 */
#include "ui/win_control.h"

#include <algorithm>

#include "ui/speed_button.h"

#include "ui/buffered_paint.h"

namespace ui {

TWinControl::TWinControl(TWinControl* parent, int id) : TControl(parent, id) {
  if (parent) color_ = parent->Color();  // parent colour until told otherwise
}

TWinControl::~TWinControl() = default;

void TWinControl::AddChild(TControl* child) { children_.push_back(child); }

void TWinControl::RemoveChild(TControl* child) {
  // Every copy of child is removed; a child that is not there leaves the list unchanged.
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Containers below take the colour too: they are drawn in their parent's colour.
void TWinControl::SetColor(TColor color) {
  color_ = color;
  // Dropping the brush makes the next BackgroundBrush build one in the new colour.
  brush_.Reset();
  for (TControl* child : children_)
    if (auto* container = dynamic_cast<TWinControl*>(child)) container->SetColor(color);
  Invalidate();
}

HBRUSH TWinControl::BackgroundBrush() {
  if (!brush_) brush_.Reset(CreateSolidBrush(ColorToRGB(color_)));
  return static_cast<HBRUSH>(brush_.Get());
}

void TWinControl::ClientSize(int& width, int& height) const {
  RECT rc{};
  GetClientRect(handle_, &rc);
  // The client rectangle starts at (0, 0), so right and bottom give the size.
  width = rc.right;
  height = rc.bottom;
}

void TWinControl::ScaleBy(int m, int d) {
  if (Parent()) {
    TControl::ScaleBy(m, d);
  } else {
    // A top-level control keeps its size and scales only its font height.
    font_.height = ScaleValue(font_.height, m, d);
    FontChanged();
  }
  for (TControl* child : children_) child->ScaleBy(m, d);
}

void TWinControl::BoundsChanged() {
  for (TControl* child : children_)
    if (child->Align() == TAlign::alClient) child->UpdatePosition();
}

RECT TWinControl::ChildRect(const TControl* child) const {
  RECT rc{};
  GetWindowRect(child->Handle(), &rc);
  // Both corners are mapped from screen to client coordinates.
  MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

void TWinControl::PaintBackground(HDC dc, int x, int y, int width, int height) {
  RECT rc{x, y, x + width, y + height};
  FillRect(dc, &rc, BackgroundBrush());
}

void TWinControl::PaintUnder(const TControl* child, HDC dc, int x, int y) {
  RECT target = ChildRect(child);
  // The origin puts this control's (0, 0) where the child's corner lands in dc: a child at (20,
  // 10) painted at (0, 0) gives an origin of (-20, -10).
  int origin_x = x - target.left, origin_y = y - target.top;
  int width = 0, height = 0;
  ClientSize(width, height);
  PaintBackground(dc, origin_x, origin_y, width, height);
  for (TControl* sibling : children_) {
    // Only siblings listed before child that overlap it are drawn.
    if (sibling == child) break;
    if (!sibling->Visible()) continue;
    RECT rc = ChildRect(sibling), overlap{};
    if (IntersectRect(&overlap, &rc, &target))
      sibling->PaintTo(dc, origin_x + rc.left, origin_y + rc.top);
  }
}

void TWinControl::OnPaint() {
  PaintBuffered(handle_, [this](HDC dc) {
    int width = 0, height = 0;
    ClientSize(width, height);
    PaintBackground(dc, 0, 0, width, height);
  });
}

bool TWinControl::DialogChar(char ch) {
  // The search runs depth-first in list order; a hidden container is skipped with everything in
  // it, and the first match wins.
  for (TControl* child : children_) {
    if (!child->Visible()) continue;
    if (auto* button = dynamic_cast<TSpeedButton*>(child)) {
      if (button->Enabled() && button->IsAccel(ch)) {
        button->Click();
        return true;
      }
    } else if (auto* container = dynamic_cast<TWinControl*>(child)) {
      if (container->DialogChar(ch)) return true;
    }
  }
  return false;
}

LRESULT TWinControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  switch (msg) {
    case WM_SIZE: BoundsChanged(); break;
    case WM_COMMAND:
      if (TControl* child = FromHandle(reinterpret_cast<HWND>(lp)))
        if (child->Reflect(msg, wp, lp, result)) return result;
      break;
    case WM_DRAWITEM:
      // For WM_DRAWITEM, wp holds the control ID, not a handle.
      if (TControl* child = FromHandle(GetDlgItem(handle_, static_cast<int>(wp))))
        if (child->Reflect(msg, wp, lp, result)) return result;
      break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      if (TControl* child = FromHandle(reinterpret_cast<HWND>(lp)))
        if (child->Reflect(msg, wp, lp, result)) return result;
      // Children that don't answer get this control's colour behind their text and the window-text
      // colour.
      HDC dc = reinterpret_cast<HDC>(wp);
      SetBkColor(dc, ColorToRGB(color_));
      SetTextColor(dc, ColorToRGB(clWindowText));
      return reinterpret_cast<LRESULT>(BackgroundBrush());
    }
  }
  return TControl::HandleMessage(msg, wp, lp);
}

}  // namespace ui
