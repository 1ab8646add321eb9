// DDE client over the DDE management library: one instance per program, conversations that
// end when they go.
#pragma once

#include <windows.h>
#include <ddeml.h>

#include <string>

namespace sys {

// The program body creates one at start and keeps it until the end; conversations use the
// live one. Only one may live at a time.
class DdeInstance {
 public:
  DdeInstance();
  ~DdeInstance();
  DdeInstance(const DdeInstance&) = delete;
  DdeInstance& operator=(const DdeInstance&) = delete;

  UINT Result() const { return result_; }  // DMLERR_NO_ERROR when usable
  static DWORD Current();                  // 0 when no instance lives

 private:
  DWORD id_ = 0;
  UINT result_;
};

// A client conversation in automatic connect mode.
class DdeConversation {
 public:
  explicit DdeConversation(DWORD instance = DdeInstance::Current()) : instance_(instance) {}
  ~DdeConversation() { Close(); }
  DdeConversation(const DdeConversation&) = delete;
  DdeConversation& operator=(const DdeConversation&) = delete;

  // Connects to the service; an empty topic lets the server pick any of its topics. When no
  // server answers, starts "<service> <topic>" minimised without activation and tries once more.
  bool SetLink(const std::string& service, const std::string& topic);
  bool IsOpen() const { return conv_ != nullptr; }
  // Sends the text and its closing NUL as one execute transaction that does not wait.
  bool ExecuteMacro(const std::string& text);
  void Close();

 private:
  HCONV Connect(const std::string& service, const std::string& topic) const;

  DWORD instance_;
  HCONV conv_ = nullptr;
};

}  // namespace sys
