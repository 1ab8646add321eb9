// Registry access: an owned key handle and a TRegistry-like accessor that keeps at most one
// key open. Every operation returns the Win32 code; the caller decides what is an error.
#pragma once

#include <windows.h>

#include <string>

namespace sys {

class RegKey {
 public:
  RegKey() = default;
  ~RegKey() { Close(); }
  RegKey(RegKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }
  RegKey& operator=(RegKey&& other) noexcept;
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;

  // Opens the key, creating it and any missing parents.
  LONG Create(HKEY root, const std::string& path, REGSAM access = KEY_ALL_ACCESS);
  LONG Open(HKEY root, const std::string& path, REGSAM access);
  // REG_SZ: the text and one NUL, so an empty text is a single NUL byte.
  LONG SetString(const std::string& name, const std::string& data);
  LONG Flush() { return RegFlushKey(key_); }
  void Close();
  bool IsOpen() const { return key_ != nullptr; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Paths are relative to the root key; a leading or trailing "\" is accepted.
class TRegistry {
 public:
  explicit TRegistry(HKEY root = HKEY_CURRENT_USER) : root_(root) {}
  ~TRegistry() { CloseKey(); }
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  void SetRootKey(HKEY root) {
    CloseKey();
    root_ = root;
  }
  // Without lazy writing every key is flushed to permanent storage when it is closed.
  void SetLazyWrite(bool lazy) { lazy_write_ = lazy; }

  // Exists when it opens with full access or, failing that, for reading.
  bool KeyExists(const std::string& path) const;
  // Creates the key with its missing parents and closes it again.
  LONG CreateKey(const std::string& path) const;
  // Makes the key the current one (closing the previous); on failure none is current.
  LONG OpenKey(const std::string& path, bool can_create);
  // Into the current key; fails when none is open.
  LONG WriteString(const std::string& name, const std::string& data);
  void CloseKey();

 private:
  HKEY root_;
  bool lazy_write_ = true;
  RegKey current_;
};

}  // namespace sys
