/* A self-registering control of the demo medium. Registration leaves a mark that the end-to-end
   tests read back: HKCU\Software\SetupExample\Registered, value = this library's file name,
   data = its full path. */
#include <windows.h>
#include <string.h>

static HINSTANCE self;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

__declspec(dllexport) HRESULT __stdcall DllRegisterServer(void) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(self, path, sizeof path);
  if (n == 0 || n >= sizeof path) return E_FAIL;
  const char* name = strrchr(path, '\\');
  name = name ? name + 1 : path;
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\SetupExample\\Registered", 0, NULL, 0,
                      KEY_SET_VALUE, NULL, &key, NULL) != ERROR_SUCCESS)
    return E_FAIL;
  LONG rc = RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)path, n + 1);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? S_OK : E_FAIL;
}

__declspec(dllexport) HRESULT __stdcall DllUnregisterServer(void) { return S_OK; }
