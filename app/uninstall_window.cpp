/*
 * Builds and drives the uninstall progress window with plain Win32 calls. The constructor
 * registers the class, then centres a fixed-size window holding a label and a progress bar and
 * shows it. SetPercent and Pump are called from the removal's progress, and the destructor
 * destroys the window.
 */
#include "app/uninstall_window.h"

#include <commctrl.h>

namespace {

constexpr char kClassName[] = "SetupUninstallWindow";

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w,
           int h) {
  HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  // Each child gets the default GUI font instead of the system font.
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return child;
}

}  // namespace

UninstallWindow::UninstallWindow(const std::string& title) {
  // The progress control class must be initialised before PROGRESS_CLASSA can be created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  WNDCLASSA cls{};
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kClassName;
  RegisterClassA(&cls);  // fails harmlessly when registered already
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX;
  // 360 by 70 is the client area; AdjustWindowRect grows it to the outer size for the caption and
  // border.
  RECT frame{0, 0, 360, 70};
  AdjustWindowRect(&frame, style, FALSE);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  window_ = CreateWindowExA(
      0, kClassName, title.c_str(), style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, cls.hInstance, nullptr);
  Child(window_, "STATIC", ("Removing " + title + " ...").c_str(), SS_LEFT, 12, 10, 336, 16);
  bar_ = Child(window_, PROGRESS_CLASSA, "", 0, 12, 36, 336, 16);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

UninstallWindow::~UninstallWindow() {
  if (window_) DestroyWindow(window_);
}

void UninstallWindow::SetPercent(int percent) { SendMessageA(bar_, PBM_SETPOS, percent, 0); }

void UninstallWindow::Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

LRESULT CALLBACK UninstallWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // Swallowing WM_CLOSE keeps the window up until the destructor, so the removal cannot be stopped
  // from it.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcA(window, message, w, l);
}
