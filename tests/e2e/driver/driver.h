// A small driver that works a program's windows from another process, as a person would:
// find windows and controls by class and caption, wait for states, click, type, choose,
// read and answer message boxes. Every call fails with DriverError instead of hanging.
#pragma once

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr int kDefaultWaitMs = 20000;

// ms times the whole number in E2E_TIME_SCALE (default 1): every wait of the driver goes
// through it, so a slow machine or an emulated build can be given more time in one place.
int ScaledMs(int ms);

// Polls pred every 50 ms until it holds or ms have passed; true when it held.
bool WaitUntil(const std::function<bool()>& pred, int ms = kDefaultWaitMs);

// Visible top-level windows of a process; cls or caption nullptr match anything.
std::vector<HWND> TopWindows(DWORD pid, const char* cls = nullptr, const char* caption = nullptr);
HWND FindTopWindow(DWORD pid, const char* cls, const char* caption);
HWND WaitTopWindow(DWORD pid, const char* cls, const char* caption, int ms = kDefaultWaitMs);

// Descendants of parent (all depths), in the order Windows enumerates them. Windows are
// matched by their caption as the window manager holds it (labels, buttons, boxes); what is
// typed into an edit is read with Text().
std::vector<HWND> Descendants(HWND parent, const char* cls = nullptr, const char* text = nullptr);
HWND FindChild(HWND parent, const char* cls, const char* text);  // nullptr when absent
HWND Child(HWND parent, const char* cls, const char* text);      // throws when absent

std::string ClassOf(HWND hwnd);
// The window's text, asked of its own thread (edits keep theirs there).
std::string Text(HWND hwnd);
bool IsVisible(HWND hwnd);  // the window and all its parents
bool IsEnabled(HWND hwnd);
bool IsChecked(HWND button);
RECT ScreenRect(HWND hwnd);

// A left click in the middle of the control. Refuses hidden or disabled controls, which a
// person could not click either. Posted, so a handler that opens a modal box does not block us.
void Click(HWND control);
// A left double click in the middle of the control (same rules as Click).
void DoubleClick(HWND control);
// Replaces the edit's text by typing it character by character.
void TypeText(HWND edit, const std::string& text);

// A modal message box of the program under test.
struct MsgBox {
  HWND hwnd = nullptr;
  std::string caption;
  std::string text;                  // the message (all static texts joined by "\n")
  std::vector<std::string> buttons;  // button captions, "&" included
};
// Message boxes currently open (visible dialogs that hold a button) of the process.
std::vector<MsgBox> OpenMessageBoxes(DWORD pid);
MsgBox WaitMessageBox(DWORD pid, int ms = kDefaultWaitMs);
// Presses the box's button whose caption, with "&" removed, equals label (e.g. "Yes", "OK").
void Answer(const MsgBox& box, const std::string& label);
// Closes the box by its close box (Cancel for the program).
void CloseBox(const MsgBox& box);

std::string WithoutAmpersand(const std::string& caption);

}  // namespace e2e
