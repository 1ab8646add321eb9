// A stand-in Program Manager: serves the DDE service "PROGMAN" on any topic, the empty one
// included (the installer asks for none), and records the data of every execute transaction.
// It runs on a thread of its own. Under Wine nothing else answers that service, and the
// installer would start Wine's own program manager instead.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class DdeRecorder {
 public:
  DdeRecorder();  // serving once the constructor returns; throws if it cannot
  ~DdeRecorder();
  DdeRecorder(const DdeRecorder&) = delete;
  DdeRecorder& operator=(const DdeRecorder&) = delete;

  // The data of each execute transaction so far, bytes as sent (closing zero byte included).
  std::vector<std::string> Commands();
  // Waits (pumping this thread's messages, for a client on it) until count executes arrived
  // or a few seconds passed, then a moment more for an unwanted one; returns them all.
  std::vector<std::string> WaitForExecutes(size_t count);

 private:
  static HDDEDATA CALLBACK Callback(UINT type, UINT fmt, HCONV conv, HSZ topic, HSZ service,
                                    HDDEDATA data, ULONG_PTR, ULONG_PTR);
  void Serve();

  std::thread thread_;
  DWORD thread_id_ = 0;
  DWORD instance_ = 0;
  HSZ service_ = nullptr;
  HANDLE ready_ = nullptr;
  std::mutex mutex_;
  std::vector<std::string> commands_;
};

// Pumps this thread's messages for a moment, so late transactions would show up.
void PumpMessagesFor(DWORD milliseconds);

}  // namespace testsupport
