/*
 * Restarts Windows: the process token's shutdown privilege is enabled, then a reboot is requested,
 * and ScopedHandle closes the token on every return path.
 */
#include "app/restart.h"

#include <windows.h>

#include "sys/scoped_handle.h"

namespace {

void EnableShutdownPrivilege() {
  sys::ScopedHandle token;
  // If the token cannot be opened, RestartWindows still requests the reboot without the privilege.
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                        token.Receive()))
    return;
  TOKEN_PRIVILEGES privileges{};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid))
    AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
}

}  // namespace

void RestartWindows() {
  EnableShutdownPrivilege();
  ExitWindowsEx(EWX_REBOOT, 0);  // its result is not looked at: the program ends either way
}
