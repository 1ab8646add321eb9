// An owned module handle: loaded by path, freed when it goes.
#pragma once

#include <windows.h>

#include <string>

namespace sys {

class Library {
 public:
  Library() = default;
  ~Library() { Free(); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Gives 0 on success, GetLastError's code otherwise.
  unsigned long Load(const std::string& path);
  // Null when the library lacks the entry; GetLastError then holds the reason.
  FARPROC Entry(const char* name) const { return GetProcAddress(module_, name); }
  void Free();

 private:
  HMODULE module_ = nullptr;
};

}  // namespace sys
