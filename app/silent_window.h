// The one window of /silent: the software's title, the two progress bars and the task list of
// the "Final Setup" page, no buttons and no questions. Closing it cancels the installation.
#pragma once

#include <windows.h>

#include <string>

#include "install/install_progress.h"

class SilentWindow {
 public:
  explicit SilentWindow(const std::string& title);
  ~SilentWindow();
  SilentWindow(const SilentWindow&) = delete;
  SilentWindow& operator=(const SilentWindow&) = delete;

  void Reach(const install::Milestone& milestone);
  void SetArchivePercent(int percent);
  bool CloseAsked() const { return close_asked_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  HWND window_ = nullptr;
  HWND main_bar_ = nullptr;
  HWND archive_bar_ = nullptr;
  HWND tasks_[4] = {};
  bool close_asked_ = false;
};
