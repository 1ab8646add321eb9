#include "ui/window_proc.h"

#include <exception>
#include <set>
#include <string>

#include "ui/application.h"
#include "ui/control.h"

namespace ui {
namespace {
constexpr const char* kProp = "ui.control";
}

const char* EnsureWindowClass(const char* name) {
  static std::set<std::string> registered;
  if (registered.insert(name).second) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ControlWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    wc.lpszClassName = name;
    RegisterClassExA(&wc);
  }
  return name;
}

void BindHandle(HWND hwnd, TControl* control) { SetPropA(hwnd, kProp, control); }
void UnbindHandle(HWND hwnd) { RemovePropA(hwnd, kProp); }

TControl* FromHandle(HWND hwnd) {
  return hwnd ? static_cast<TControl*>(GetPropA(hwnd, kProp)) : nullptr;
}

// Maps the window to its object and lets the object handle the message. An exception must
// not cross into the system's code: the application's display shows it, as for any handler.
LRESULT CALLBACK ControlWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    if (auto* created = static_cast<TControl*>(cs->lpCreateParams)) {
      created->handle_ = hwnd;  // before CreateWindowEx returns: handlers may need it
      BindHandle(hwnd, created);
    }
  }
  TControl* control = FromHandle(hwnd);
  if (!control) return DefWindowProcA(hwnd, msg, wp, lp);
  try {
    return control->HandleMessage(msg, wp, lp);
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
  return 0;
}

}  // namespace ui
