/*
 * A single TApplication, built on first use by Application(), runs the Win32 message loop and
 * shows exceptions from handlers as error boxes. Run and ProcessMessages both go through
 * DispatchOne. It first offers each message to the form owning the target's top-level window
 * through PreTranslate, and it turns WM_QUIT into the end request. Test overrides for the program
 * path and the screen width sit beside the end flag, and Reset clears all three.
 */
#include "ui/application.h"

#include <cctype>
#include <vector>
#include <windows.h>

#include "base/exception.h"
#include "ui/dialogs.h"
#include "ui/control.h"
#include "ui/form.h"

namespace ui {

TApplication& Application() {
  static TApplication application;
  return application;
}

std::string ExceptionText(const std::string& message) {
  // The byte is compared as unsigned, so bytes above 127 also get a "." added; "Disk full" becomes
  // "Disk full.", while text ending in ".", "!" or ")" stays as it is.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string TitleFromPath(const std::string& path) {
  // npos + 1 wraps to 0, so a path with no separator is taken whole.
  std::string name = path.substr(path.find_last_of("\\/:") + 1);
  // The name is cut at its first ".", so "C:\Tools\SETUP.EXE" gives "SETUP", which the loop turns
  // into "Setup".
  name = name.substr(0, name.find('.'));
  for (size_t i = 1; i < name.size(); ++i)
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  return name;
}

std::string TApplication::ExeName() const {
  if (!exe_name_.empty()) return exe_name_;
  std::vector<char> buffer(MAX_PATH + 1);
  // The returned length excludes the terminator, so it builds the string directly.
  DWORD length = GetModuleFileNameA(nullptr, buffer.data(), MAX_PATH);
  return std::string(buffer.data(), length);
}

std::string TApplication::Title() const { return TitleFromPath(ExeName()); }

int TApplication::ScreenWidth() const {
  return screen_width_ > 0 ? screen_width_ : GetSystemMetrics(SM_CXSCREEN);
}

void TApplication::ShowException(const std::exception& e) {
  // Exceptions of the program's own type supply Message(); any other std::exception shows what().
  auto* own = dynamic_cast<const Exception*>(&e);
  DialogRequest request;
  request.text = ExceptionText(own ? own->Message() : std::string(e.what()));
  request.caption = Title();
  request.type = TMsgDlgType::mtError;
  request.buttons = mbOK;
  ShowDialog(request);
}

void TApplication::Terminate() {
  terminated_ = true;
  // A message with no window goes to the thread queue, so a loop blocked in WaitMessage returns
  // and checks the flag.
  PostMessageA(nullptr, WM_NULL, 0, 0);  // wakes a waiting loop so it looks
}

void TApplication::Reset() {
  terminated_ = false;
  screen_width_ = 0;
  exe_name_.clear();
}

bool TApplication::DispatchOne() {
  MSG msg;
  // This returns false only on an empty queue; WM_QUIT ends the loop through the flag instead.
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  // Shortcut keys run handlers from here, outside any window procedure: their exceptions
  // are shown like those of any other handler.
  try {
    // GA_ROOT maps any child window to its top-level window, so the form sees keys aimed at its
    // controls.
    auto* form = dynamic_cast<TForm*>(FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
    if (form && form->PreTranslate(msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  } catch (const std::exception& e) {
    ShowException(e);
  }
  return true;
}

void TApplication::ProcessMessages() {
  while (DispatchOne()) {
  }
}

void TApplication::Run(TForm& main_form) {
  main_form.ShowMaximized();
  while (!terminated_) {
    // The loop waits only when nothing is pending, so it does not spin; Terminate's posted message
    // wakes it.
    if (!DispatchOne()) WaitMessage();
  }
}

}  // namespace ui
