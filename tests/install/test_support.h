// Scratch folders (the tests' common ones), a redirected HKEY_LOCAL_MACHINE and small file
// helpers for the engine's Windows tests. Everything here is real Windows (Wine) state, undone
// when the helper goes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/common/scratch_folder.h"

namespace enginetest {

using test_common::ScratchFolder;

// Removes a folder with everything in it, as the scratch folders go.
inline void RemoveTree(const std::string& path) { test_common::remove_tree(path); }

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
void CopyInto(const std::string& from, const std::string& to);
// The folder of the running test program, without a trailing "\".
std::string ExeFolder();

// Points HKEY_LOCAL_MACHINE of this process at a scratch key below HKEY_CURRENT_USER.
class HklmOverride {
 public:
  // With volatile_root the scratch key is volatile, so no ordinary key can be made below it.
  explicit HklmOverride(bool volatile_root = false);
  ~HklmOverride();
  HklmOverride(const HklmOverride&) = delete;
  HklmOverride& operator=(const HklmOverride&) = delete;

  HKEY Root() const { return root_; }
  // Makes path below the scratch key (volatile if asked); false when the registry refuses.
  bool MakeKey(const std::string& path, bool is_volatile = false) const;

 private:
  std::string name_;
  HKEY root_ = nullptr;
};

struct StoredValue {
  DWORD type = 0;
  std::string bytes;  // as stored, the closing NUL included
};

bool KeyPresent(HKEY root, const std::string& path);
// Every value of the key by name; empty when the key is missing.
std::vector<std::pair<std::string, StoredValue>> ReadValues(HKEY root, const std::string& path);
bool ReadValue(HKEY root, const std::string& path, const std::string& name, StoredValue& out);
// A REG_SZ's text, "<missing>" when the value is not there.
std::string ReadString(HKEY root, const std::string& path, const std::string& name);
void SetString(HKEY root, const std::string& path, const std::string& name,
               const std::string& data);

}  // namespace enginetest
