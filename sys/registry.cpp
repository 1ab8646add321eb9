/*
 * Implements RegKey, a move-only owner of one HKEY, and TRegistry, which normalizes paths and
 * keeps its current key in a RegKey. Closing, flushing and replacing the current key all go
 * through that one member.
 */
#include "sys/registry.h"

namespace sys {
namespace {

// Strips one leading and one trailing backslash, so "\Software\X\" becomes "Software\X" and a lone
// "\" becomes the empty path, which names the root key itself.
std::string Normalize(const std::string& path) {
  size_t begin = path.starts_with('\\') ? 1 : 0;
  size_t end = path.size();
  if (end > begin && path[end - 1] == '\\') --end;
  return path.substr(begin, end - begin);
}

}  // namespace

RegKey& RegKey::operator=(RegKey&& other) noexcept {
  if (this != &other) {
    // The key already held is closed before this object takes over the other's key, and the source
    // is nulled so that only one destructor closes the handle.
    Close();
    key_ = other.key_;
    other.key_ = nullptr;
  }
  return *this;
}

LONG RegKey::Create(HKEY root, const std::string& path, REGSAM access) {
  Close();
  DWORD disposition = 0;
  return RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                         &key_, &disposition);
}

LONG RegKey::Open(HKEY root, const std::string& path, REGSAM access) {
  Close();
  return RegOpenKeyExA(root, path.c_str(), 0, access, &key_);
}

LONG RegKey::SetString(const std::string& name, const std::string& data) {
  // Without an open key the call is refused with ERROR_INVALID_HANDLE, and no null handle reaches
  // the API.
  if (key_ == nullptr) return ERROR_INVALID_HANDLE;
  return RegSetValueExA(key_, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>(data.size() + 1));
}

void RegKey::Close() {
  if (key_ != nullptr) RegCloseKey(key_);
  key_ = nullptr;
}

bool TRegistry::KeyExists(const std::string& path) const {
  RegKey key;
  std::string relative = Normalize(path);
  // The read-only Open is tried only when full access is refused; Open closes first, and the key
  // is closed when `key` leaves scope.
  return key.Open(root_, relative, KEY_ALL_ACCESS) == ERROR_SUCCESS ||
         key.Open(root_, relative, KEY_READ) == ERROR_SUCCESS;
}

LONG TRegistry::CreateKey(const std::string& path) const {
  RegKey key;
  return key.Create(root_, Normalize(path));
}

LONG TRegistry::OpenKey(const std::string& path, bool can_create) {
  CloseKey();
  RegKey key;
  LONG result = can_create ? key.Create(root_, Normalize(path))
                           : key.Open(root_, Normalize(path), KEY_ALL_ACCESS);
  if (result == ERROR_SUCCESS) current_ = std::move(key);
  return result;
}

LONG TRegistry::WriteString(const std::string& name, const std::string& data) {
  return current_.SetString(name, data);
}

void TRegistry::CloseKey() {
  if (current_.IsOpen() && !lazy_write_) current_.Flush();
  current_.Close();
}

}  // namespace sys
