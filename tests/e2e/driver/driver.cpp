/*
 * Drives another process's windows from outside. Windows are found by enumerating top-level
 * windows or descendants and filtering them on class and on the caption the window manager holds.
 * Clicks go out as posted mouse messages, and anything that needs an answer is sent with
 * SendMessageTimeoutA and SMTO_ABORTIFHUNG, so a hung target becomes a DriverError. Every wait
 * goes through ScaledMs and is polled by WaitUntil. Message boxes are the visible "#32770" dialogs
 * that hold a button; they are answered by posting the WM_COMMAND a button click sends, then
 * waiting until the box is gone.
 */
#include "tests/e2e/driver/driver.h"

#include <cstdlib>

namespace e2e {
namespace {

// The limit for each cross-process send: 10 s times the scale, so with E2E_TIME_SCALE=3 a send
// gives up after 30000 ms.
UINT SendTimeoutMs() { return static_cast<UINT>(ScaledMs(10000)); }

// Filter and result list for EnumWindows, passed through its LPARAM; a null cls or caption matches
// any window.
struct TopQuery {
  DWORD pid;
  const char* cls;
  const char* caption;
  std::vector<HWND> found;
};

// The caption as the window manager keeps it: no message to the owning thread, so searching
// a whole form stays cheap (Text() asks the control itself, for edits).
std::string Caption(HWND hwnd) {
  // GetWindowTextA cuts longer captions to 1023 characters plus the closing zero, so only those
  // characters take part in a match.
  char buf[1024] = {};
  GetWindowTextA(hwnd, buf, sizeof buf);
  return buf;
}

// A null filter skips that test, so Matches(h, nullptr, nullptr) is true for every window.
bool Matches(HWND hwnd, const char* cls, const char* text) {
  if (cls && ClassOf(hwnd) != cls) return false;
  if (text && Caption(hwnd) != text) return false;
  return true;
}

// Keeps only visible windows of q->pid that pass the filters. Returning TRUE lets the enumeration
// go on, so every match is collected in enumeration order.
BOOL CALLBACK CollectTop(HWND hwnd, LPARAM lp) {
  auto* q = reinterpret_cast<TopQuery*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == q->pid && IsWindowVisible(hwnd) && Matches(hwnd, q->cls, q->caption))
    q->found.push_back(hwnd);
  return TRUE;
}

struct ChildQuery {
  const char* cls;
  const char* text;
  std::vector<HWND> found;
};

// Unlike CollectTop there is no visibility test: hidden controls are collected too, and callers
// such as UsableCentre check visibility themselves.
BOOL CALLBACK CollectChild(HWND hwnd, LPARAM lp) {
  auto* q = reinterpret_cast<ChildQuery*>(lp);
  if (Matches(hwnd, q->cls, q->text)) q->found.push_back(hwnd);
  return TRUE;
}

// For error messages; "*" marks an absent filter, e.g. ("Button", nullptr) gives: class Button,
// text "*".
std::string Describe(const char* cls, const char* text) {
  return std::string("class ") + (cls ? cls : "*") + ", text \"" + (text ? text : "*") + "\"";
}

// Returns as soon as the message is queued; a refused post becomes a DriverError rather than a
// silent loss.
void Post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!PostMessageA(hwnd, msg, wp, lp)) throw DriverError("PostMessage failed");
}

}  // namespace

// The scale is read once, on the first call. A missing, zero, negative or non-numeric value gives
// 1, so "0" acts as 1 and "4" turns 10000 into 40000.
int ScaledMs(int ms) {
  static const int scale = [] {
    const char* text = std::getenv("E2E_TIME_SCALE");
    const int value = text ? std::atoi(text) : 1;
    return value > 0 ? value : 1;
  }();
  return ms * scale;
}

// The deadline is fixed before the first test, and pred is tried before the deadline check. A
// predicate that already holds returns true without sleeping, and even a 0 ms wait tests it once.
bool WaitUntil(const std::function<bool()>& pred, int ms) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ScaledMs(ms));
  for (;;) {
    if (pred()) return true;
    if (GetTickCount64() >= end) return false;
    Sleep(50);
  }
}

std::vector<HWND> TopWindows(DWORD pid, const char* cls, const char* caption) {
  TopQuery q{pid, cls, caption, {}};
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&q));
  return q.found;
}

// The first window enumerated, or nullptr when none matches.
HWND FindTopWindow(DWORD pid, const char* cls, const char* caption) {
  auto found = TopWindows(pid, cls, caption);
  return found.empty() ? nullptr : found.front();
}

// The lambda keeps its last find in hwnd, so the window that ended the wait is returned without
// searching again.
HWND WaitTopWindow(DWORD pid, const char* cls, const char* caption, int ms) {
  HWND hwnd = nullptr;
  if (!WaitUntil([&] { return (hwnd = FindTopWindow(pid, cls, caption)) != nullptr; }, ms))
    throw DriverError("no top-level window with " + Describe(cls, caption));
  return hwnd;
}

// EnumChildWindows also walks children of children, so controls inside group boxes or nested panes
// are found.
std::vector<HWND> Descendants(HWND parent, const char* cls, const char* text) {
  ChildQuery q{cls, text, {}};
  EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&q));
  return q.found;
}

HWND FindChild(HWND parent, const char* cls, const char* text) {
  auto found = Descendants(parent, cls, text);
  return found.empty() ? nullptr : found.front();
}

HWND Child(HWND parent, const char* cls, const char* text) {
  HWND hwnd = FindChild(parent, cls, text);
  if (!hwnd) throw DriverError("no control with " + Describe(cls, text));
  return hwnd;
}

std::string ClassOf(HWND hwnd) {
  char buf[256] = {};
  GetClassNameA(hwnd, buf, sizeof buf);
  return buf;
}

// Two sends: the length first, then a buffer one byte larger for the closing zero. The result is
// cut to the count actually copied, e.g. a length of 5 gives a 6-byte buffer and, with got = 5, a
// five-character string.
std::string Text(HWND hwnd) {
  DWORD_PTR len = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, SendTimeoutMs(), &len))
    throw DriverError("window does not answer WM_GETTEXTLENGTH");
  std::string buf(len + 1, '\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()),
                           SMTO_ABORTIFHUNG, SendTimeoutMs(), &got))
    throw DriverError("window does not answer WM_GETTEXT");
  buf.resize(got);
  return buf;
}

bool IsVisible(HWND hwnd) { return IsWindowVisible(hwnd) != FALSE; }
bool IsEnabled(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }

// Only BST_CHECKED counts; an indeterminate box reads as unchecked.
bool IsChecked(HWND button) {
  DWORD_PTR state = 0;
  if (!SendMessageTimeoutA(button, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, SendTimeoutMs(), &state))
    throw DriverError("button does not answer BM_GETCHECK");
  return state == BST_CHECKED;
}

// Screen coordinates of the whole window, frame included.
RECT ScreenRect(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

namespace {
// Checks existence, then visibility, then enablement, and only then computes the centre in client
// coordinates, which mouse messages carry; an 80 by 24 client area gives (40, 12).
LPARAM UsableCentre(HWND control) {
  if (!IsWindow(control)) throw DriverError("click on a window that does not exist");
  if (!IsVisible(control)) throw DriverError("click on a hidden control: " + Text(control));
  if (!IsEnabled(control)) throw DriverError("click on a disabled control: " + Text(control));
  RECT r{};
  GetClientRect(control, &r);
  return MAKELPARAM((r.right - r.left) / 2, (r.bottom - r.top) / 2);
}
}  // namespace

// Down then up, both posted, so the control takes them in order from its queue. The real cursor
// never moves.
void Click(HWND control) {
  const LPARAM at = UsableCentre(control);
  Post(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Post(control, WM_LBUTTONUP, 0, at);
}

// The second press is posted as WM_LBUTTONDBLCLK, the message a control whose class takes double
// clicks gets for a second press.
void DoubleClick(HWND control) {
  const LPARAM at = UsableCentre(control);
  Post(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
  Post(control, WM_LBUTTONUP, 0, at);
  Post(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Post(control, WM_LBUTTONUP, 0, at);
}

// EM_SETSEL 0, -1 and WM_CLEAR empty the edit first, so the typed text replaces its content. Each
// byte goes out as WM_CHAR with repeat count 1, through the edit's own handling. Iterating as
// unsigned char keeps bytes above 127 from sign-extending into WPARAM.
void TypeText(HWND edit, const std::string& text) {
  if (!IsVisible(edit) || !IsEnabled(edit)) throw DriverError("typing into an unusable edit");
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, SendTimeoutMs(), &ignored);
  SendMessageTimeoutA(edit, WM_CLEAR, 0, 0, SMTO_ABORTIFHUNG, SendTimeoutMs(), &ignored);
  for (unsigned char c : text)
    SendMessageTimeoutA(edit, WM_CHAR, c, 1, SMTO_ABORTIFHUNG, SendTimeoutMs(), &ignored);
}

// Dialogs without any button are left out. Empty static texts, such as an icon's, are skipped, so
// the joined text has no blank lines.
std::vector<MsgBox> OpenMessageBoxes(DWORD pid) {
  std::vector<MsgBox> boxes;
  for (HWND dlg : TopWindows(pid, "#32770")) {
    MsgBox box;
    box.hwnd = dlg;
    box.caption = Text(dlg);
    for (HWND c : Descendants(dlg)) {
      std::string cls = ClassOf(c);
      if (cls == "Button") {
        box.buttons.push_back(Text(c));
      } else if (cls == "Static") {
        std::string t = Text(c);
        if (t.empty()) continue;
        if (!box.text.empty()) box.text += "\n";
        box.text += t;
      }
    }
    if (!box.buttons.empty()) boxes.push_back(box);
  }
  return boxes;
}

// When several boxes are open, the first enumerated is returned.
MsgBox WaitMessageBox(DWORD pid, int ms) {
  std::vector<MsgBox> boxes;
  if (!WaitUntil([&] { return !(boxes = OpenMessageBoxes(pid)).empty(); }, ms))
    throw DriverError("no message box appeared");
  return boxes.front();
}

// Drops every '&', so "&&" vanishes as well.
std::string WithoutAmpersand(const std::string& caption) {
  std::string out;
  for (char c : caption)
    if (c != '&') out += c;
  return out;
}

// Buttons are compared with "&" removed, e.g. "&Yes" matches "Yes". Only the first match is
// pressed; the box counts as closed once it is destroyed or hidden.
void Answer(const MsgBox& box, const std::string& label) {
  for (HWND c : Descendants(box.hwnd, "Button")) {
    if (WithoutAmpersand(Text(c)) != label) continue;
    // What a click on the button sends its dialog; posted, so we never wait on the box.
    Post(box.hwnd, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), BN_CLICKED),
         reinterpret_cast<LPARAM>(c));
    if (!WaitUntil([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }))
      throw DriverError("message box did not close after " + label);
    return;
  }
  throw DriverError("message box \"" + box.text + "\" has no button " + label);
}

// SC_CLOSE is what the title bar's close box sends; a dialog turns it into IDCANCEL.
void CloseBox(const MsgBox& box) {
  Post(box.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (!WaitUntil([&] { return !IsWindow(box.hwnd) || !IsWindowVisible(box.hwnd); }))
    throw DriverError("message box did not close by its close box");
}

}  // namespace e2e
