/*
 * Runs a DDE server on a thread of its own that accepts any connection and records the data of
 * each execute, so tests can check which commands were sent. The constructor clears the shared
 * globals, starts Run and waits for the ready event. Run registers the "PROGMAN" name, signals,
 * and pumps messages until the destructor posts WM_QUIT. ServerCallback runs on that thread and
 * updates the globals under g_mutex, which WaitForExecutes and Connects read from the test thread.
 */
#include "tests/install/dde_recorder.h"

#include <ddeml.h>

namespace enginetest {
namespace {

// Shared between the callback on the server thread and the readers on the test thread; every
// access to g_executes and g_connects takes this lock.
std::mutex g_mutex;
std::vector<std::string> g_executes;
int g_connects = 0;
// Set and cleared only by Run on the server thread; the callback reads them to build the wildcard
// reply.
DWORD g_instance = 0;
HSZ g_service = nullptr;

HDDEDATA CALLBACK ServerCallback(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR) {
  switch (type) {
    case XTYP_CONNECT: {
      std::lock_guard lock(g_mutex);
      ++g_connects;
      return reinterpret_cast<HDDEDATA>(TRUE);
    }
    case XTYP_WILDCONNECT: {
      // A client without a topic gets our service with the topic "PROGMAN".
      std::lock_guard lock(g_mutex);
      ++g_connects;
      // The pair list must end with a null pair, which is why the array holds two entries for one
      // service.
      HSZPAIR pairs[2] = {{g_service, g_service}, {nullptr, nullptr}};
      return DdeCreateDataHandle(g_instance, reinterpret_cast<BYTE*>(pairs), sizeof pairs, 0,
                                 nullptr, XTYP_WILDCONNECT, 0);
    }
    case XTYP_EXECUTE: {
      // The first call, with no buffer, returns the size; the second copies that many bytes, so
      // the stored string keeps any terminator the client sent.
      DWORD size = DdeGetData(data, nullptr, 0, 0);
      std::string bytes(size, '\0');
      DdeGetData(data, reinterpret_cast<BYTE*>(bytes.data()), size, 0);
      std::lock_guard lock(g_mutex);
      g_executes.push_back(bytes);
      return reinterpret_cast<HDDEDATA>(DDE_FACK);
    }
    default:
      return nullptr;
  }
}

}  // namespace

DdeRecorder::DdeRecorder() : ready_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  {
    std::lock_guard lock(g_mutex);
    g_executes.clear();
    g_connects = 0;
  }
  thread_ = std::thread([this] { Run(); });
  // Waits at most ten seconds; if the thread never signals, construction still returns after the
  // timeout.
  WaitForSingleObject(ready_, 10000);
}

DdeRecorder::~DdeRecorder() {
  PostThreadMessageA(thread_id_, WM_QUIT, 0, 0);
  thread_.join();
  CloseHandle(ready_);
}

void DdeRecorder::Run() {
  thread_id_ = GetCurrentThreadId();
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
  DdeInitializeA(&g_instance, ServerCallback, APPCLASS_STANDARD, 0);
  g_service = DdeCreateStringHandleA(g_instance, "PROGMAN", CP_WINANSI);
  DdeNameService(g_instance, g_service, nullptr, DNS_REGISTER);
  // Signalled only after the name is registered, so a client started once the constructor returns
  // can find the server.
  SetEvent(ready_);
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DdeNameService(g_instance, g_service, nullptr, DNS_UNREGISTER);
  DdeFreeStringHandle(g_instance, g_service);
  DdeUninitialize(g_instance);
  g_instance = 0;
}

std::vector<std::string> DdeRecorder::WaitForExecutes(size_t count) {
  // At most 40 rounds of 50 ms, about two seconds, stopping early once count executes have
  // arrived.
  for (int round = 0; round < 40; ++round) {
    {
      std::lock_guard lock(g_mutex);
      if (g_executes.size() >= count) break;
    }
    PumpMessagesFor(50);
  }
  PumpMessagesFor(200);  // a second, unwanted transaction would arrive now
  std::lock_guard lock(g_mutex);
  // Returns a copy of everything recorded, which can be more than count if extra transactions came
  // in.
  return g_executes;
}

int DdeRecorder::Connects() const {
  std::lock_guard lock(g_mutex);
  return g_connects;
}

void PumpMessagesFor(DWORD milliseconds) {
  DWORD start = GetTickCount();
  MSG msg;
  // Unsigned subtraction gives the right elapsed time even when the tick count wraps.
  while (GetTickCount() - start < milliseconds) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // Sleeps up to 10 ms or until input arrives, so the loop does not spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

}  // namespace enginetest
