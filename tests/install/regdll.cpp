// A self-registering library for the registration tests, built three ways: one that
// registers and leaves "<its own path>.registered" beside itself (and unregisters by deleting
// it), one whose entries report REGDLL_FAIL, and one without the entries.
#include <windows.h>

#ifndef REGDLL_NO_ENTRY
extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllRegisterServer() {
#ifdef REGDLL_FAIL
  return static_cast<HRESULT>(REGDLL_FAIL);
#else
  HMODULE self = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&DllRegisterServer), &self);
  char path[MAX_PATH + 32];
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  lstrcpyA(path + length, ".registered");
  HANDLE mark = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (mark == INVALID_HANDLE_VALUE) return E_FAIL;
  CloseHandle(mark);
  return S_OK;
#endif
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllUnregisterServer() {
#ifdef REGDLL_FAIL
  return static_cast<HRESULT>(REGDLL_FAIL);
#else
  HMODULE self = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(&DllUnregisterServer), &self);
  char path[MAX_PATH + 32];
  DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  lstrcpyA(path + length, ".registered");
  return DeleteFileA(path) ? S_OK : E_FAIL;
#endif
}
#endif

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
