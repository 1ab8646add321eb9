/*
 * Loads and frees the module that Library owns.
 */
#include "sys/library.h"

namespace sys {

unsigned long Library::Load(const std::string& path) {
  // The old module is freed first, so after a failed load no module is held.
  Free();
  module_ = LoadLibraryA(path.c_str());
  return module_ != nullptr ? 0 : GetLastError();
}

void Library::Free() {
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
}

}  // namespace sys
