/*
 * Helpers for the install tests: whole-file write, read and copy through Win32, the test
 * executable's folder, and registry access. HklmOverride makes a uniquely named key under
 * HKEY_CURRENT_USER and points HKEY_LOCAL_MACHINE at it for the whole process until it is
 * destroyed, so code under test writes there instead of the machine hive. MakeKey works inside
 * that key, while KeyPresent, ReadValues, ReadValue, ReadString and SetString take any root,
 * typically the override's. Only one override should be alive at a time, because each destructor
 * clears the redirection whoever set it.
 */
#include "tests/install/test_support.h"

#include <atomic>
#include <stdexcept>

namespace enginetest {
namespace {

// Shared by all callers in the process so that every generated name differs.
std::atomic<int> g_counter{0};

// Process ID plus counter keeps names apart across concurrent test processes, e.g.
// "engine-hklm-4120-3".
std::string UniqueName(const std::string& tag) {
  return "engine-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++g_counter);
}

}  // namespace

// CREATE_ALWAYS truncates an existing file; no sharing is granted while writing.
void WriteFile(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path);
  DWORD written = 0;
  ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

std::string ReadFile(const std::string& path) {
  // Write sharing: the installation log is read while it is still open.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  // A missing file reads as "<missing>" so comparisons fail with a readable value instead of
  // throwing.
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  // Stops when a read fails or returns zero bytes at end of file.
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
    bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool Exists(const std::string& path) {
  // True for folders as well as files.
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void CopyInto(const std::string& from, const std::string& to) {
  // FALSE allows an existing target to be overwritten.
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
    throw std::runtime_error("cannot copy " + from + " to " + to);
  }
}

std::string ExeFolder() {
  char path[MAX_PATH + 1];
  // GetModuleFileNameA with a null module gives the test executable's own path.
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string text(path, length);
  // Drops the file name after the last backslash.
  return text.substr(0, text.find_last_of('\\'));
}

HklmOverride::HklmOverride(bool volatile_root) : name_("Software\\" + UniqueName("hklm")) {
  // A volatile root lets tests create volatile keys under it.
  DWORD options = volatile_root ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE;
  // Any failure throws, so a test never runs against the real HKEY_LOCAL_MACHINE by mistake.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, options, KEY_ALL_ACCESS,
                      nullptr, &root_, nullptr) != ERROR_SUCCESS ||
      RegOverridePredefKey(HKEY_LOCAL_MACHINE, root_) != ERROR_SUCCESS) {
    throw std::runtime_error("cannot redirect HKEY_LOCAL_MACHINE");
  }
}

HklmOverride::~HklmOverride() {
  // The redirection is undone before the key is closed and deleted, so nothing still points at a
  // deleted key.
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegCloseKey(root_);
  RegDeleteTreeA(HKEY_CURRENT_USER, name_.c_str());
}

bool HklmOverride::MakeKey(const std::string& path, bool is_volatile) const {
  HKEY key;
  DWORD options = is_volatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE;
  // Paths are relative to the redirected root, that is, to what the code under test sees as HKLM.
  if (RegCreateKeyExA(root_, path.c_str(), 0, nullptr, options, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

bool KeyPresent(HKEY root, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Enumerates by index until RegEnumValueA returns anything other than success, including the end
// of the list or a name or value that does not fit the 512 or 4096 byte buffers; an unopenable key
// gives an empty list.
std::vector<std::pair<std::string, StoredValue>> ReadValues(HKEY root, const std::string& path) {
  std::vector<std::pair<std::string, StoredValue>> values;
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD name_length = sizeof name;
    BYTE data[4096];
    DWORD data_length = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(key, i, name, &name_length, nullptr, &type, data, &data_length) !=
        ERROR_SUCCESS) {
      break;
    }
    values.push_back({std::string(name, name_length),
                      {type, std::string(reinterpret_cast<char*>(data), data_length)}});
  }
  RegCloseKey(key);
  return values;
}

bool ReadValue(HKEY root, const std::string& path, const std::string& name, StoredValue& out) {
  for (auto& [value_name, value] : ReadValues(root, path)) {
    // Exact, case-sensitive comparison; the first match wins.
    if (value_name == name) {
      out = value;
      return true;
    }
  }
  return false;
}

std::string ReadString(HKEY root, const std::string& path, const std::string& name) {
  StoredValue value;
  if (!ReadValue(root, path, name, value)) return "<missing>";
  std::string text = value.bytes;
  // One trailing null is dropped so REG_SZ data compares equal to a plain string.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

void SetString(HKEY root, const std::string& path, const std::string& name,
               const std::string& data) {
  HKEY key;
  if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    throw std::runtime_error("cannot make key " + path);
  }
  // The size includes the terminating null, as REG_SZ expects.
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                 static_cast<DWORD>(data.size() + 1));
  RegCloseKey(key);
}

}  // namespace enginetest
