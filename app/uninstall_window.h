// The window of an uninstallation without /verysilent: the software's name and one progress bar
// over the record's entries. It has nothing to press: a removal stopped half-way would leave
// less to go back by, so closing it is ignored.
#pragma once

#include <windows.h>

#include <string>

class UninstallWindow {
 public:
  explicit UninstallWindow(const std::string& title);
  ~UninstallWindow();
  UninstallWindow(const UninstallWindow&) = delete;
  UninstallWindow& operator=(const UninstallWindow&) = delete;

  void SetPercent(int percent);
  // Handles the window's pending messages.
  void Pump();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l);

  HWND window_ = nullptr;
  HWND bar_ = nullptr;
};
