/* The demo medium's program: a window that says what it is, so the shortcut has a target. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE prev, LPSTR cmd, int show) {
  (void)instance;
  (void)prev;
  (void)cmd;
  (void)show;
  MessageBoxA(NULL, "Installed from the demo medium.", "Demo program", MB_OK | MB_ICONINFORMATION);
  return 0;
}
