// The wizard as a person sees it: its window, its four buttons, its pages and boxes, found
// by their captions on the screen. Built on the driver; knows nothing of the program's code.
#pragma once

#include <memory>
#include <string>

#include "tests/e2e/driver/driver.h"
#include "tests/e2e/driver/process.h"

namespace e2e {

inline constexpr const char* kFormCaption = "Installation Setup";
inline constexpr const char* kPrev = "<< &Prev";
inline constexpr const char* kNext = "&Next >>";
inline constexpr const char* kInstall = "&Install";
inline constexpr const char* kCancel = "&Cancel";

class Wizard {
 public:
  // Starts setup.exe from the medium folder (its source folder), in that folder.
  explicit Wizard(const std::string& medium);

  Process& Program() { return *process_; }
  DWORD Pid() const { return process_->Id(); }
  // The main window; waits for it to appear.
  HWND Form();

  HWND Control(const char* text);  // a control of the form by its caption or text
  HWND Button(const char* caption) { return Control(caption); }
  void Press(const char* caption) { Click(Button(caption)); }
  // Waits until the button's enabled state is as expected; false on time-out.
  bool WaitEnabled(const char* caption, bool enabled);

  // The page whose title is showing (0..3), or -1 while the wizard panel is hidden.
  int Page();
  bool WaitPage(int page);

  // Clicks the radio item with this caption (software list or back ends).
  void Choose(const std::string& item);
  // The edit on the same row as the label with this caption ("Name", "Server Name", ...).
  HWND EditBeside(const char* label);
  void Type(const char* label, const std::string& text) { TypeText(EditBeside(label), text); }
  std::string EditText(const char* label) { return Text(EditBeside(label)); }
  // True when a visible control of the form shows exactly this text.
  bool Shows(const std::string& text);
  bool WaitUntilShows(const std::string& text);
  // Captions of the two percentage labels (overall, archive), read from top to bottom.
  std::string MainPercent();
  std::string ArchivePercent();

  MsgBox WaitBox(int ms = kDefaultWaitMs) { return WaitMessageBox(Pid(), ms); }
  // Waits for the program to end; false on time-out.
  bool WaitEnd(int ms = kDefaultWaitMs) { return process_->WaitExit(ms); }

 private:
  std::unique_ptr<Process> process_;
  HWND form_ = nullptr;
};

}  // namespace e2e
