// The real message boxes, answered from another thread as a user would. A Yes/No question once
// ignored Escape and had no close box, so a user could only answer it with a button.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <thread>

#include "ui/dialogs.h"

namespace {

// What the worker saw: the box handle, its screen rectangle and whether its system menu's Close
// item is enabled.
struct Found {
  HWND box = nullptr;
  RECT rect{};
  bool close_enabled = false;
};

// Waits for the thread's message box, lets `answer` act on it, and reports what it saw.
class Answerer {
 public:
  // The thread id is captured before the worker starts, so the Answerer must be made on the thread
  // that then opens the box; the box call blocks in its modal loop while the worker acts.
  explicit Answerer(std::function<void(HWND box, HWND focus)> answer)
      : ui_thread_(GetCurrentThreadId()), worker_([this, answer] { Run(answer); }) {}
  ~Answerer() {
    if (worker_.joinable()) worker_.join();
  }
  // Joining first makes every field the worker wrote complete before it is read.
  const Found& found() {
    if (worker_.joinable()) worker_.join();
    return found_;
  }

 private:
  void Run(const std::function<void(HWND, HWND)>& answer) {
    // Polls about five seconds (500 × 10 ms); if no box appears, nothing is answered and found()
    // reports an empty result.
    for (int i = 0; i < 500 && found_.box == nullptr; ++i) {
      EnumThreadWindows(ui_thread_, Pick, reinterpret_cast<LPARAM>(&found_.box));
      if (found_.box == nullptr) Sleep(10);
    }
    if (found_.box == nullptr) return;
    Sleep(50);  // past WM_INITDIALOG and the hook
    GetWindowRect(found_.box, &found_.rect);
    // GetMenuState returns UINT(-1) when there is no Close item, which counts as disabled, like a
    // grayed item.
    const UINT state = GetMenuState(GetSystemMenu(found_.box, FALSE), SC_CLOSE, MF_BYCOMMAND);
    found_.close_enabled = state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
    GUITHREADINFO info{sizeof info};
    GetGUIThreadInfo(ui_thread_, &info);
    // Keys go to the focused control, or to the box itself when no focus is reported.
    answer(found_.box, info.hwndFocus != nullptr ? info.hwndFocus : found_.box);
  }
  // Takes the first visible window of the standard dialog class "#32770" and stops the enumeration
  // there.
  static BOOL CALLBACK Pick(HWND w, LPARAM out) {
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (std::string(cls) != "#32770" || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }

  DWORD ui_thread_;
  Found found_;
  std::thread worker_;
};

// Repeat count 1 for both messages; 0xC0000001 also sets the previous-state and transition bits of
// a key release.
void PressKey(HWND focus, WPARAM key) {
  PostMessageA(focus, WM_KEYDOWN, key, 1);
  PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
}

const unsigned kYesNo = ui::mbYes | ui::mbNo;
const unsigned kOkCancel = ui::mbOK | ui::mbCancel;

// Each case checks that the Close item is enabled and maps Escape to mrNo, the close box to
// mrCancel and Enter to mrYes.
TEST(SystemDialogs, YesNoQuestionsAnswerNoToEscapeAndCancelToTheCloseBox) {
  const struct {
    const char* what;
    std::function<void(HWND, HWND)> act;
    int want;
  } cases[] = {
      {"Escape", [](HWND, HWND focus) { PressKey(focus, VK_ESCAPE); }, ui::mrNo},
      {"close box", [](HWND box, HWND) { PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); },
       ui::mrCancel},
      {"Enter", [](HWND, HWND focus) { PressKey(focus, VK_RETURN); }, ui::mrYes},
  };
  for (const auto& c : cases) {
    Answerer answerer(c.act);
    const int answer = ui::MessageDlg("Do you want to abort this Installation ?",
                                      ui::TMsgDlgType::mtConfirmation, kYesNo);
    EXPECT_TRUE(answerer.found().close_enabled) << c.what;
    EXPECT_EQ(answer, c.want) << c.what;
  }
}

// Escape on an OK/Cancel box gives mrCancel, and the window's top-left must match the requested
// 280, 300.
TEST(SystemDialogs, ThePositionedOkCancelQuestionKeepsItsPlaceAndItsCancel) {
  Answerer answerer([](HWND, HWND focus) { PressKey(focus, VK_ESCAPE); });
  const int answer = ui::MessageDlgPos("Close all Open Programs to Restart Computer .. Restart ?",
                                       ui::TMsgDlgType::mtConfirmation, kOkCancel, 280, 300);
  const Found& found = answerer.found();
  EXPECT_EQ(answer, ui::mrCancel);
  EXPECT_EQ(found.rect.left, 280);
  EXPECT_EQ(found.rect.top, 300);
  EXPECT_TRUE(found.close_enabled);
}

}  // namespace
