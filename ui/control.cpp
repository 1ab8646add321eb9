/*
 * Implements the base control. Each TControl registers with its parent on construction and creates
 * its window in CreateHandle. Bounds are kept in layout pixels, and UpdatePosition turns them into
 * a window position, shifted by the parent's scroll offset or filling the parent when
 * client-aligned. Windows of the program's own classes reach HandleMessage and paint whole through
 * PaintTo; system-class windows are bound after creation.
 */
#include "ui/control.h"

#include <vector>

#include "ui/buffered_paint.h"
#include "ui/win_control.h"
#include "ui/window_proc.h"

namespace ui {

// MulDiv rounds to nearest, e.g. ScaleValue(5, 3, 2) gives 8; it returns -1 when d is 0 or the
// result overflows.
int ScaleValue(int x, int m, int d) { return MulDiv(x, m, d); }

TControl::TControl(TWinControl* parent, int id) : parent_(parent), id_(id) {
  if (parent_) {
    // The parent's font is copied once here; later changes to the parent's font do not follow
    // through this copy.
    font_ = parent_->Font();
    parent_->AddChild(this);
  }
}

TControl::~TControl() {
  if (parent_) parent_->RemoveChild(this);
  if (handle_) {
    UnbindHandle(handle_);  // the object is half gone: no more messages to it
    DestroyWindow(handle_);
  }
}

void TControl::CreateHandle(const char* window_class, DWORD style, DWORD ex_style,
                            const std::string& text, bool own_class) {
  HWND parent = parent_ ? parent_->Handle() : nullptr;
  if (parent) style |= WS_CHILD | WS_CLIPSIBLINGS;
  const char* cls = own_class ? EnsureWindowClass(window_class) : window_class;
  // Without a parent, the ID slot would be read as a menu handle, so none is passed.
  HWND hwnd = CreateWindowExA(ex_style, cls, text.c_str(), style, 0, 0, 0, 0, parent,
                              parent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)) : nullptr,
                              GetModuleHandleA(nullptr), own_class ? this : nullptr);
  handle_ = hwnd;
  if (!own_class) BindHandle(hwnd, this);
  // FALSE skips the redraw, since the window is not yet placed.
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
  if (parent_ && parent_->LaterChildrenOnTop())
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The window is created at 0,0 with no size and placed here from whatever bounds are already
  // set.
  UpdatePosition();
}

void TControl::SetBounds(int left, int top, int width, int height) {
  bounds_ = {left, top, width, height};
  UpdatePosition();
  BoundsChanged();
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  UpdatePosition();
  BoundsChanged();
}

void TControl::UpdatePosition() {
  if (!handle_) return;
  if (!parent_) {  // a top-level window: bounds are screen coordinates
    SetWindowPos(handle_, nullptr, bounds_.left, bounds_.top, bounds_.width, bounds_.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  int x = bounds_.left, y = bounds_.top, w = bounds_.width, h = bounds_.height;
  // A client-aligned control overwrites its stored bounds with the parent's client size, so a
  // SetBounds on it does not last.
  if (align_ == TAlign::alClient) {
    x = y = 0;
    parent_->ClientSize(w, h);
    bounds_ = {0, 0, w, h};
  } else {
    // Scrolling moves the window, not the bounds, so stored positions stay in unscrolled layout
    // pixels.
    POINT offset = parent_->ScrollOffset();
    x -= offset.x;
    y -= offset.y;
  }
  SetWindowPos(handle_, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TControl::Visible() const {
  // Only this window's WS_VISIBLE style is read, so a control inside a hidden parent still reports
  // visible.
  return handle_ && (GetWindowLongA(handle_, GWL_STYLE) & WS_VISIBLE);
}

void TControl::SetVisible(bool visible) { ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE); }

bool TControl::Enabled() const { return handle_ && IsWindowEnabled(handle_); }

void TControl::SetEnabled(bool enabled) {
  EnableWindow(handle_, enabled ? TRUE : FALSE);
  Invalidate();
}

std::string TControl::Text() const {
  int length = GetWindowTextLengthA(handle_);
  std::vector<char> buffer(length + 1);
  GetWindowTextA(handle_, buffer.data(), length + 1);
  return std::string(buffer.data());
}

void TControl::SetText(const std::string& text) {
  SetWindowTextA(handle_, text.c_str());
  Invalidate();
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  FontChanged();
}

void TControl::FontChanged() {
  if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
}

void TControl::ScaleBy(int m, int d) {
  int left = ScaleValue(bounds_.left, m, d);
  int top = ScaleValue(bounds_.top, m, d);
  // Scaling edges rather than sizes keeps neighbours touching: at 3/2, a control from 5 to 10
  // becomes 8 to 15, width 7, and the next control still starts at 15.
  int right = ScaleValue(bounds_.left + bounds_.width, m, d);
  int bottom = ScaleValue(bounds_.top + bounds_.height, m, d);
  SetBounds(left, top, right - left, bottom - top);
  // After the bounds: a label sizing itself to the scaled font keeps its scaled edge.
  font_.height = ScaleValue(font_.height, m, d);
  FontChanged();
}

void TControl::PaintTo(HDC, int, int) {}

LRESULT TControl::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Returning nonzero reports the background as erased, so nothing is drawn between erase and
    // the buffered paint.
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: OnPaint(); return 0;
  }
  return DefWindowProcA(handle_, msg, wp, lp);
}

void TControl::OnPaint() {
  PaintBuffered(handle_, [this](HDC dc) { PaintTo(dc, 0, 0); });
}

bool TControl::Reflect(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void TControl::Invalidate() {
  // FALSE asks for no erase, matching the WM_ERASEBKGND handling.
  if (handle_) InvalidateRect(handle_, nullptr, FALSE);
}

void TControl::Repaint() {
  // RDW_UPDATENOW paints at once, children included, instead of waiting for a queued WM_PAINT.
  if (handle_)
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace ui
