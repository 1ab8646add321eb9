// The application object: message loop, pending-message processing, the request to end,
// the program file's path and title, the default exception display, and the screen width
// that the main form scales to (settable, so tests can pick one).
#pragma once

#include <exception>
#include <string>

namespace ui {

class TForm;

class TApplication {
 public:
  // Shows the form maximized and handles messages until the end is requested.
  void Run(TForm& main_form);
  // Handles every pending message, then returns.
  void ProcessMessages();

  // Requests the end; it takes effect when the message loop next looks.
  void Terminate();
  bool Terminated() const { return terminated_; }

  std::string ExeName() const;
  void SetExeName(const std::string& path) { exe_name_ = path; }
  // The program file's name up to its first ".", letters after the first in lower case.
  std::string Title() const;

  // The default exception display: an error box captioned with Title().
  void ShowException(const std::exception& e);

  int ScreenWidth() const;
  void SetScreenWidth(int width) { screen_width_ = width; }

  // Forgets a pending end request and the overrides (each test starts afresh).
  void Reset();

 private:
  bool DispatchOne();
  bool terminated_ = false;
  int screen_width_ = 0;  // 0: the primary screen's
  std::string exe_name_;
};

TApplication& Application();

// The text the exception display shows: a "." is added when the last character sorts
// after ".", as letters and digits do.
std::string ExceptionText(const std::string& message);
// Title rule applied to a program path.
std::string TitleFromPath(const std::string& path);

}  // namespace ui
