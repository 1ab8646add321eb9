// A stand-in Program Manager: serves the DDE service "PROGMAN" on any topic (the installer
// asks for none) and records every execute command it receives. Under Wine nothing else
// answers that service, and the installer would start Wine's own program manager instead.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class DdeRecorder {
 public:
  DdeRecorder();  // serving once the constructor returns
  ~DdeRecorder();
  DdeRecorder(const DdeRecorder&) = delete;
  DdeRecorder& operator=(const DdeRecorder&) = delete;

  // The data of each execute transaction, bytes as sent (closing zero byte included).
  std::vector<std::string> Commands();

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

}  // namespace e2e
