// A program started by the driver; ended (by its own handle) when the object goes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

class Process {
 public:
  // Starts exe with the given arguments in folder cwd (empty: ours).
  Process(const std::string& exe, const std::vector<std::string>& args = {},
          const std::string& cwd = "");
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  DWORD Id() const { return info_.dwProcessId; }
  bool Running() const;
  // True when the process ended within ms.
  bool WaitExit(int ms);
  DWORD ExitCode() const;
  void Kill();

 private:
  PROCESS_INFORMATION info_{};
};

// Runs a console program to its end and gives its exit code; its output goes to ours.
DWORD RunToEnd(const std::string& exe, const std::vector<std::string>& args, int timeout_ms);

}  // namespace e2e
