/*
 * Runs the top-level form and its scrolling. UpdateScrollBars, called on showing, on WM_SIZE and
 * on each AutoScroll change, decides from ContentSize which bars are needed and sets their ranges;
 * ScrollTo then stores the offset (what ScrollOffset returns), has every child update its position
 * and redraws. Scroll turns scroll-bar requests into an offset within the range, PreTranslate
 * gives the form the keyboard before dispatch, and closing ends the application.
 */
#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"

namespace ui {

TForm::TForm(const char* window_class, const std::string& caption) : TWinControl(nullptr, 0) {
  // bsDialog: caption and system menu, fixed frame, no minimize or maximize box.
  CreateHandle(window_class, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
               WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, caption, true);
}

void TForm::ShowMaximized() {
  ShowWindow(handle_, SW_SHOWMAXIMIZED);
  // The very first ShowWindow of a process may take the start-up mode instead of ours.
  if (!IsZoomed(handle_)) ShowWindow(handle_, SW_SHOWMAXIMIZED);
  UpdateScrollBars();
  UpdateWindow(handle_);
}

void TForm::SetAutoScroll(bool on) {
  auto_scroll_ = on;
  UpdateScrollBars();
}

SIZE TForm::ContentSize() const {
  SIZE size{0, 0};
  for (const TControl* child : Controls()) {
    // Controls aligned alClient are left out; the extent is the farthest right and bottom edge of
    // the others.
    if (child->Align() == TAlign::alClient) continue;
    size.cx = std::max<LONG>(size.cx, child->Left() + child->Width());
    size.cy = std::max<LONG>(size.cy, child->Top() + child->Height());
  }
  return size;
}

void TForm::UpdateScrollBars() {
  if (updating_scroll_) return;  // SetScrollInfo resizes the client area: WM_SIZE comes back
  updating_scroll_ = true;
  SIZE content = ContentSize();
  // The client area without bars, then what each bar needs once the other one shows.
  int width = 0, height = 0;
  ClientSize(width, height);
  LONG style = GetWindowLongA(handle_, GWL_STYLE);
  // A bar already shown has narrowed the client area, so its size is added back.
  if (style & WS_VSCROLL) width += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) height += GetSystemMetrics(SM_CYHSCROLL);
  // A vertical bar narrows the width and may make a horizontal bar needed, which in turn shortens
  // the height. With content 800x700, 780x690 without bars and 17-pixel bars: vertical (700 >
  // 690), width 763, horizontal (800 > 763), height 673, vertical stays.
  bool horz = auto_scroll_ && content.cx > width, vert = auto_scroll_ && content.cy > height;
  if (vert) width -= GetSystemMetrics(SM_CXVSCROLL);
  horz = auto_scroll_ && content.cx > width;
  if (horz) height -= GetSystemMetrics(SM_CYHSCROLL);
  vert = auto_scroll_ && content.cy > height;
  // The offset is kept within 0 to content minus visible size, so the view stays inside the
  // content; without a bar it is 0.
  POINT offset{horz ? std::clamp<LONG>(offset_.x, 0, content.cx - width) : 0,
               vert ? std::clamp<LONG>(offset_.y, 0, content.cy - height) : 0};
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  // Range 0 to content - 1 with a page of the visible size lets the position reach content minus
  // page; a range and page of 0 remove the bar.
  si.nMax = horz ? content.cx - 1 : 0;
  si.nPage = horz ? width : 0;
  si.nPos = offset.x;
  SetScrollInfo(handle_, SB_HORZ, &si, TRUE);
  si.nMax = vert ? content.cy - 1 : 0;
  si.nPage = vert ? height : 0;
  si.nPos = offset.y;
  SetScrollInfo(handle_, SB_VERT, &si, TRUE);
  updating_scroll_ = false;
  ScrollTo(offset);
}

void TForm::ScrollTo(POINT offset) {
  // An unchanged offset needs no repositioning or redraw.
  if (offset.x == offset_.x && offset.y == offset_.y) return;
  offset_ = offset;
  SetScrollPos(handle_, SB_HORZ, offset_.x, TRUE);
  SetScrollPos(handle_, SB_VERT, offset_.y, TRUE);
  for (TControl* child : Controls()) child->UpdatePosition();
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TForm::Scroll(int bar, WPARAM request) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(handle_, bar, &si);
  int pos = si.nPos;
  switch (LOWORD(request)) {
    // A line step is 16 pixels.
    case SB_LINEUP: pos -= 16; break;
    case SB_LINEDOWN: pos += 16; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    // nTrackPos is the thumb's position while it is dragged.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
  }
  // The largest position is nMax - nPage + 1: with nMax 799 and nPage 763 it is 37.
  pos = std::clamp(pos, 0, std::max(0, si.nMax - static_cast<int>(si.nPage) + 1));
  POINT offset = offset_;
  (bar == SB_VERT ? offset.y : offset.x) = pos;
  ScrollTo(offset);
}

bool TForm::PreTranslate(MSG& msg) {
  // Messages for other windows are left alone.
  if (msg.hwnd != handle_ && !IsChild(handle_, msg.hwnd)) return false;
  if (msg.message == WM_SYSCHAR && DialogChar(static_cast<char>(msg.wParam))) return true;
  if (msg.message == WM_CHAR) {
    // A plain letter works as a shortcut only where the focused control takes no text.
    LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, 0, 0);
    // Space and control characters such as Tab and Enter are excluded, as are controls whose
    // WM_GETDLGCODE asks for characters.
    if (!(code & DLGC_WANTCHARS) && msg.wParam > ' ' && DialogChar(static_cast<char>(msg.wParam)))
      return true;
  }
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR)
    return IsDialogMessageA(handle_, &msg) != FALSE;
  return false;
}

void TForm::OnClose() {
  Application().Terminate();
  // The window is hidden, not destroyed.
  ShowWindow(handle_, SW_HIDE);
}

LRESULT TForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE: OnClose(); return 0;
    case WM_VSCROLL: Scroll(SB_VERT, wp); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, wp); return 0;
    case WM_SIZE:
      // The base handling runs before the bars are fitted to the new size.
      TWinControl::HandleMessage(msg, wp, lp);
      UpdateScrollBars();
      return 0;
  }
  return TWinControl::HandleMessage(msg, wp, lp);
}

}  // namespace ui
