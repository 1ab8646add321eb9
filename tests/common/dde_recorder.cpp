#include "tests/common/dde_recorder.h"

#include <ddeml.h>

#include <stdexcept>

namespace testsupport {
namespace {
// Set before the thread starts and cleared on every exit path, so callbacks during registration
// already find the recorder.
DdeRecorder* serving = nullptr;  // DDEML callbacks carry no context
}

DdeRecorder::DdeRecorder() {
  // Manual reset and initially unsignaled, so it stays signaled once `Serve` sets it, even if the
  // wait starts late.
  ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  serving = this;
  thread_ = std::thread([this] { Serve(); });
  // Generous: the 32-bit build runs emulated, and a busy machine can take long to start a thread.
  if (WaitForSingleObject(ready_, 60000) != WAIT_OBJECT_0 || !service_) {
    // Joining must come before `serving` is cleared and the object unwinds, because the thread's
    // loop still uses `this`.
    PostThreadMessageA(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
    CloseHandle(ready_);
    serving = nullptr;
    throw std::runtime_error("the stand-in Program Manager did not start");
  }
}

DdeRecorder::~DdeRecorder() {
  PostThreadMessageA(thread_id_, WM_QUIT, 0, 0);
  thread_.join();
  CloseHandle(ready_);
  serving = nullptr;
}

// Returns a copy taken under the lock, so the caller never sees the vector while the serving
// thread appends to it.
std::vector<std::string> DdeRecorder::Commands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return commands_;
}

std::vector<std::string> DdeRecorder::WaitForExecutes(size_t count) {
  // Up to 40 rounds of 50 ms, about two seconds, and it stops early once `count` executes have
  // arrived.
  for (int round = 0; round < 40 && Commands().size() < count; ++round) PumpMessagesFor(50);
  PumpMessagesFor(200);  // a second, unwanted transaction would arrive now
  return Commands();
}

void DdeRecorder::Serve() {
  thread_id_ = GetCurrentThreadId();
  MSG msg;
  // PM_NOREMOVE only creates this thread's message queue, so a WM_QUIT posted before the loop
  // starts is kept rather than dropped.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
  if (DdeInitializeA(&instance_, Callback, APPCLASS_STANDARD, 0) == DMLERR_NO_ERROR) {
    service_ = DdeCreateStringHandleA(instance_, "PROGMAN", CP_WINANSI);
    DdeNameService(instance_, service_, nullptr, DNS_REGISTER);
  }
  SetEvent(ready_);
  // GetMessage returns 0 for WM_QUIT and -1 on error, and the loop ends on either.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (instance_) {
    DdeNameService(instance_, service_, nullptr, DNS_UNREGISTER);
    DdeFreeStringHandle(instance_, service_);
    DdeUninitialize(instance_);
  }
}

HDDEDATA CALLBACK DdeRecorder::Callback(UINT type, UINT, HCONV, HSZ, HSZ service, HDDEDATA data,
                                        ULONG_PTR, ULONG_PTR) {
  DdeRecorder* self = serving;
  if (!self) return nullptr;
  switch (type) {
    case XTYP_CONNECT:
      return reinterpret_cast<HDDEDATA>(TRUE);  // every topic, the empty one included
    case XTYP_WILDCONNECT: {
      // A wildcard query with no service matches, and so does one for PROGMAN, but any other
      // service gets no answer.
      if (service && DdeCmpStringHandles(service, self->service_) != 0) return nullptr;
      // DDEML expects the list to end with a null pair, and the one offered pair uses the service
      // handle as its topic too.
      HSZPAIR pairs[2] = {{self->service_, self->service_}, {nullptr, nullptr}};
      return DdeCreateDataHandle(self->instance_, reinterpret_cast<BYTE*>(pairs), sizeof pairs, 0,
                                 nullptr, CF_TEXT, 0);
    }
    case XTYP_EXECUTE: {
      // The first call only gets the size, and the second copies that many bytes, closing zero
      // included.
      DWORD size = DdeGetData(data, nullptr, 0, 0);
      std::string bytes(size, '\0');
      DdeGetData(data, reinterpret_cast<BYTE*>(bytes.data()), size, 0);
      std::lock_guard<std::mutex> lock(self->mutex_);
      self->commands_.push_back(bytes);
      return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }
    default: return nullptr;
  }
}

void PumpMessagesFor(DWORD milliseconds) {
  DWORD start = GetTickCount();
  MSG msg;
  // The unsigned subtraction still gives the right elapsed time when GetTickCount wraps.
  while (GetTickCount() - start < milliseconds) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Sleeps at most 10 ms but wakes at once for new input, so the loop neither spins nor misses
    // messages.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace testsupport
