/*
 * Wraps DDEML for a client. One DdeInstance registers the program and publishes its id in
 * g_instance. Each DdeConversation, bound to that id by default, connects, sends execute
 * transactions and disconnects when it goes. SetLink tries the service, starts a program named
 * after it when none answers, and tries once more.
 */
#include "sys/dde_client.h"

#include <vector>

#include "sys/scoped_handle.h"

namespace sys {
namespace {

DWORD g_instance = 0;

// The client serves no transactions of its own, so the callback returns no data for any of them.
HDDEDATA CALLBACK ClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
  return nullptr;
}

// A string handle of the instance; the empty text stands for none.
class StringHandle {
 public:
  StringHandle(DWORD instance, const std::string& text) : instance_(instance) {
    // An empty text keeps a null handle, which DdeConnect takes as any service or topic.
    if (!text.empty()) hsz_ = DdeCreateStringHandleA(instance, text.c_str(), CP_WINANSI);
  }
  ~StringHandle() {
    if (hsz_ != nullptr) DdeFreeStringHandle(instance_, hsz_);
  }
  StringHandle(const StringHandle&) = delete;
  StringHandle& operator=(const StringHandle&) = delete;
  HSZ Get() const { return hsz_; }

 private:
  DWORD instance_;
  HSZ hsz_ = nullptr;
};

// Starts the server program; we do not wait for it.
bool StartServer(const std::string& command_line) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMINNOACTIVE;
  PROCESS_INFORMATION process = {};
  // CreateProcessA may write into its command line, so it gets a writable, NUL-terminated copy.
  std::vector<char> command(command_line.begin(), command_line.end());
  command.push_back('\0');
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return false;
  }
  // Not waited for: the handles go at once.
  const ScopedHandle thread(process.hThread), handle(process.hProcess);
  return true;
}

}  // namespace

DdeInstance::DdeInstance() {
  result_ = DdeInitializeA(&id_, ClientCallback, APPCLASS_STANDARD, 0);
  // Only a successful initialisation becomes the current instance.
  if (result_ == DMLERR_NO_ERROR) g_instance = id_;
}

DdeInstance::~DdeInstance() {
  if (id_ == 0) return;
  // Clears the global only while it still names this instance.
  if (g_instance == id_) g_instance = 0;
  DdeUninitialize(id_);
}

DWORD DdeInstance::Current() { return g_instance; }

HCONV DdeConversation::Connect(const std::string& service, const std::string& topic) const {
  StringHandle hsz_service(instance_, service);
  StringHandle hsz_topic(instance_, topic);
  return DdeConnect(instance_, hsz_service.Get(), hsz_topic.Get(), nullptr);
}

bool DdeConversation::SetLink(const std::string& service, const std::string& topic) {
  Close();
  // Without a live instance, no connection is tried.
  if (instance_ == 0) return false;
  conv_ = Connect(service, topic);
  // Retried once, right after the start, without waiting for the server to be ready.
  if (conv_ == nullptr && StartServer(service + " " + topic)) conv_ = Connect(service, topic);
  return conv_ != nullptr;
}

bool DdeConversation::ExecuteMacro(const std::string& text) {
  if (conv_ == nullptr) return false;
  HDDEDATA data =
      DdeCreateDataHandle(instance_, reinterpret_cast<BYTE*>(const_cast<char*>(text.c_str())),
                          static_cast<DWORD>(text.size() + 1), 0, nullptr, CF_TEXT, 0);
  if (data == nullptr) return false;
  // The transaction takes ownership of the data handle.
  DWORD transaction = 0;
  // With TIMEOUT_ASYNC the call returns at once; a non-null result means only that the transaction
  // was started, not that the server ran the commands.
  return DdeClientTransaction(reinterpret_cast<BYTE*>(data), 0xFFFFFFFF, conv_, nullptr, CF_TEXT,
                              XTYP_EXECUTE, TIMEOUT_ASYNC, &transaction) != nullptr;
}

void DdeConversation::Close() {
  if (conv_ != nullptr) DdeDisconnect(conv_);
  conv_ = nullptr;
}

}  // namespace sys
