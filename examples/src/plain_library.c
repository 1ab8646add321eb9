/* A shared library of the demo medium: it only has to exist and load. */
#include <windows.h>

__declspec(dllexport) int ExampleLibraryVersion(void) { return 1; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reason;
  (void)reserved;
  return TRUE;
}
