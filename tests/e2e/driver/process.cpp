/*
 * Starts a program with CreateProcessA and owns its process handle until destruction, when a
 * process still running is terminated with exit code 255. The thread handle is closed right after
 * the start, since only the process handle is used for polling, waiting and reading the exit code.
 * Waits are scaled through ScaledMs.
 */
#include "tests/e2e/driver/process.h"

#include "tests/e2e/driver/driver.h"

namespace e2e {
namespace {

// Bare when non-empty and free of space, tab and quote. Otherwise wrapped in quotes with each
// quote escaped, so a b"c becomes "a b\"c"; an empty argument becomes "".
std::string Quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// CreateProcessA may write into its command line, hence the mutable cmd.data() rather than
// c_str().
Process::Process(const std::string& exe, const std::vector<std::string>& args,
                 const std::string& cwd) {
  std::string cmd = Quote(exe);
  for (const auto& a : args) cmd += " " + Quote(a);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      cwd.empty() ? nullptr : cwd.c_str(), &si, &info_))
    throw DriverError("cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")");
  CloseHandle(info_.hThread);
  info_.hThread = nullptr;
}

Process::~Process() {
  Kill();
  if (info_.hProcess) CloseHandle(info_.hProcess);
}

// A zero timeout turns the wait into a poll.
bool Process::Running() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }

bool Process::WaitExit(int ms) {
  return WaitForSingleObject(info_.hProcess, static_cast<DWORD>(ScaledMs(ms))) == WAIT_OBJECT_0;
}

// STILL_ACTIVE stays the answer while the process runs or if the query fails.
DWORD Process::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

// Waits up to 5 s, unscaled, for the termination to complete, so the handle is closed on a process
// that has ended.
void Process::Kill() {
  if (info_.hProcess && Running()) {
    TerminateProcess(info_.hProcess, 255);
    WaitForSingleObject(info_.hProcess, 5000);
  }
}

// On timeout the exception leaves this scope, and the Process destructor kills the program.
DWORD RunToEnd(const std::string& exe, const std::vector<std::string>& args, int timeout_ms) {
  Process p(exe, args);
  if (!p.WaitExit(timeout_ms)) throw DriverError(exe + " did not end in time");
  return p.ExitCode();
}

}  // namespace e2e
