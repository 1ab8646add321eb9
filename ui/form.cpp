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
    if (child->Align() == TAlign::alClient) continue;
    size.cx = std::max<LONG>(size.cx, child->Left() + child->Width());
    size.cy = std::max<LONG>(size.cy, child->Top() + child->Height());
  }
  return size;
}

void TForm::UpdateScrollBars() {
  SIZE content = ContentSize();
  // Twice: showing one bar narrows the client area and may call for the other.
  for (int pass = 0; pass < 2; ++pass) {
    int width = 0, height = 0;
    ClientSize(width, height);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    si.nMax = auto_scroll_ ? content.cx - 1 : 0;
    si.nPage = width;
    si.nPos = offset_.x;
    SetScrollInfo(handle_, SB_HORZ, &si, TRUE);
    si.nMax = auto_scroll_ ? content.cy - 1 : 0;
    si.nPage = height;
    si.nPos = offset_.y;
    SetScrollInfo(handle_, SB_VERT, &si, TRUE);
  }
  int width = 0, height = 0;
  ClientSize(width, height);
  ScrollTo({std::clamp<LONG>(offset_.x, 0, std::max<LONG>(0, content.cx - width)),
            std::clamp<LONG>(offset_.y, 0, std::max<LONG>(0, content.cy - height))});
}

void TForm::ScrollTo(POINT offset) {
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
    case SB_LINEUP: pos -= 16; break;
    case SB_LINEDOWN: pos += 16; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
  }
  pos = std::clamp(pos, 0, std::max(0, si.nMax - static_cast<int>(si.nPage) + 1));
  POINT offset = offset_;
  (bar == SB_VERT ? offset.y : offset.x) = pos;
  ScrollTo(offset);
}

bool TForm::PreTranslate(MSG& msg) {
  if (msg.hwnd != handle_ && !IsChild(handle_, msg.hwnd)) return false;
  if (msg.message == WM_SYSCHAR && DialogChar(static_cast<char>(msg.wParam))) return true;
  if (msg.message == WM_CHAR) {
    // A plain letter works as a shortcut only where the focused control takes no text.
    LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, 0, 0);
    if (!(code & DLGC_WANTCHARS) && msg.wParam > ' ' && DialogChar(static_cast<char>(msg.wParam)))
      return true;
  }
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR)
    return IsDialogMessageA(handle_, &msg) != FALSE;
  return false;
}

void TForm::OnClose() {
  Application().Terminate();
  ShowWindow(handle_, SW_HIDE);
}

LRESULT TForm::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, wp);
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, wp);
      return 0;
    case WM_SIZE:
      TWinControl::HandleMessage(msg, wp, lp);
      UpdateScrollBars();
      return 0;
  }
  return TWinControl::HandleMessage(msg, wp, lp);
}

}  // namespace ui
