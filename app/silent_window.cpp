/*
 * Builds a plain Win32 window that mirrors the wizard's final page for unattended runs: a title
 * line, a main progress bar, an archive progress bar and four task check boxes. The constructor
 * registers the class and passes this through CreateWindowExA, so WindowProc stores it in
 * GWLP_USERDATA at WM_NCCREATE before the children are built. Reach and SetArchivePercent only
 * send messages to the stored child handles. Closing only sets close_asked_, which the owner reads
 * through CloseAsked; messages must be dispatched for WM_CLOSE to reach WindowProc.
 */
#include "app/silent_window.h"

#include <commctrl.h>

namespace {

constexpr char kClassName[] = "SetupSilentWindow";
// These are the captions and order of Task1 to Task4 on the form, so a milestone's task number
// selects the same row in both.
const char* const kTasks[] = {"Checking Free Disk Space", "Copying Files", "Updating Registry",
                              "Registering ActiveX Controls"};

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w,
           int h) {
  HWND child = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
  // Without WM_SETFONT the children would draw in the system font; DEFAULT_GUI_FONT gives them
  // dialog text.
  SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), 0);
  return child;
}

}  // namespace

SilentWindow::SilentWindow(const std::string& title) {
  // The progress bar class has to be registered before PROGRESS_CLASSA children can be created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&icc);
  WNDCLASSA cls{};
  cls.lpfnWndProc = WindowProc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kClassName;
  RegisterClassA(&cls);  // fails harmlessly when registered already
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // 360 by 170 is the client area; AdjustWindowRect grows it by this style's caption and borders,
  // and the window is then centred on the primary screen.
  RECT frame{0, 0, 360, 170};
  AdjustWindowRect(&frame, style, FALSE);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  window_ = CreateWindowExA(
      0, kClassName, title.c_str(), style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
      (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, nullptr, nullptr, cls.hInstance, this);
  Child(window_, "STATIC", title.c_str(), SS_LEFT, 12, 8, 336, 16);
  main_bar_ = Child(window_, PROGRESS_CLASSA, "", 0, 12, 30, 336, 14);
  archive_bar_ = Child(window_, PROGRESS_CLASSA, "", 0, 12, 50, 336, 14);
  for (int i = 0; i < 4; ++i)
    tasks_[i] =
        Child(window_, "BUTTON", kTasks[i], BS_CHECKBOX | WS_DISABLED, 12, 74 + i * 22, 336, 18);
  // As on the form, only the first task starts visible and checked.
  for (int i = 1; i < 4; ++i) ShowWindow(tasks_[i], SW_HIDE);
  SendMessageA(tasks_[0], BM_SETCHECK, BST_CHECKED, 0);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
}

SilentWindow::~SilentWindow() {
  // Destroying the top window also destroys its children, so the child handles need no cleanup of
  // their own.
  if (window_) DestroyWindow(window_);
}

void SilentWindow::Reach(const install::Milestone& milestone) {
  if (milestone.task) {
    // Task numbers start at 1, so task 1 maps to tasks_[0].
    HWND box = tasks_[static_cast<int>(*milestone.task) - 1];
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    ShowWindow(box, SW_SHOW);
  }
  SendMessageA(main_bar_, PBM_SETPOS, milestone.main_bar, 0);
}

void SilentWindow::SetArchivePercent(int percent) {
  SendMessageA(archive_bar_, PBM_SETPOS, percent, 0);
}

LRESULT CALLBACK SilentWindow::WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  // Messages that arrive before WM_NCCREATE find no pointer stored yet, which is why self may be
  // null below.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<SilentWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_CLOSE) {
    // No question: the installation stops at its next safe point and the run reports cancelled.
    if (self) self->close_asked_ = true;
    // Returning 0 without DefWindowProcA keeps the window from being destroyed.
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}
