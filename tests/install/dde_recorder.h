// A DDE server of our own for the service "PROGMAN" that accepts any topic, the empty one
// included, and records the data of every execute transaction. It runs on its own thread.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

class DdeRecorder {
 public:
  DdeRecorder();
  ~DdeRecorder();
  DdeRecorder(const DdeRecorder&) = delete;
  DdeRecorder& operator=(const DdeRecorder&) = delete;

  // Waits (pumping this thread's messages) until count executes arrived or a few seconds passed.
  std::vector<std::string> WaitForExecutes(size_t count);
  int Connects() const;

 private:
  void Run();

  std::thread thread_;
  DWORD thread_id_ = 0;
  HANDLE ready_;
};

// Pumps this thread's messages for a moment, so late transactions would show up.
void PumpMessagesFor(DWORD milliseconds);

}  // namespace enginetest
