// The installation log (/log=FILE): one line per event, written as it happens. One process-wide
// channel, like the debugger's, so that a step deep in the engine logs without being handed it;
// without an open log a line costs a test and goes nowhere.
#pragma once

#include <exception>
#include <string>

namespace install {

void Log(const std::string& text);
bool LogOpen();

// The exception's message with what its class carries: the system error number and text for an
// input/output, Win32 or COM failure.
std::string Describe(const std::exception& e);
// "error N: text" for a system error code.
std::string SystemError(unsigned long code);

// The log file: replaced when opened, UTF-8 (texts come in the system's code page), each line
// with its local time stamp and handed to the system at once, so a crash keeps what came before.
class LogFile {
 public:
  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Opens the file and makes it the channel's sink; the system's error code, 0 on success.
  unsigned long Open(const std::string& path);
  void Write(const std::string& text);

 private:
  void* file_ = nullptr;  // HANDLE
};

}  // namespace install
