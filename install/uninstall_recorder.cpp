/*
 * Keeps the process-wide uninstall record. One open UninstallRecorder is reached through g_record,
 * and the free Record functions each append one formatted line to it, so steps can record without
 * holding the recorder. Open appends to the file, writes the header only into a new file and makes
 * its recorder the channel; the destructor clears the channel and closes the file. Every free
 * function does nothing while no recorder is open. Registry entries are taken before the change
 * (missing key parts, a value's previous type and data), and file lines also feed the size map
 * that BytesPresent totals.
 */
#include "install/uninstall_recorder.h"

#include <windows.h>

#include "install/install_log.h"
#include "sys/file_ops.h"
#include "sys/registry.h"

namespace install {
namespace {

using uninstall::Entry;
using uninstall::Kind;

// The open recorder, set by Open and cleared by its destructor; while it is null, nothing is
// recorded.
UninstallRecorder* g_record = nullptr;

Entry Of(Kind kind, std::string path, std::string key = {}, std::string name = {}) {
  Entry entry;
  entry.kind = kind;
  entry.path = std::move(path);
  entry.key = std::move(key);
  entry.name = std::move(name);
  return entry;
}

void Write(const Entry& entry) {
  if (g_record) g_record->Write(entry);
}

// Strips leading and trailing backslashes, so "\Software\X\" and "Software\X" give the same parts
// and lookups.
std::string WithoutSeparators(std::string key) {
  while (!key.empty() && key.front() == '\\') key.erase(key.begin());
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

bool KeyPresent(const std::string& key) {
  sys::RegKey probe;
  return probe.Open(HKEY_LOCAL_MACHINE, key, KEY_READ) == ERROR_SUCCESS;
}

std::optional<uninstall::PreviousValue> ValueNow(const std::string& key, const std::string& name) {
  sys::RegKey open;
  if (open.Open(HKEY_LOCAL_MACHINE, key, KEY_READ) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  // The first query asks only for the size and the second reads into a buffer of that size; a
  // missing key or value gives nullopt, so no previous data is stored.
  if (RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::string data(size, '\0');
  if (RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The second read may report fewer bytes than the first, so the string is cut to that size.
  data.resize(size);
  return uninstall::PreviousValue{type, data};
}

}  // namespace

UninstallRecorder::~UninstallRecorder() {
  // Clears the channel only when it points to this recorder, so a recorder that was never opened
  // leaves another's channel alone.
  if (g_record == this) g_record = nullptr;
  if (file_) CloseHandle(file_);
}

unsigned long UninstallRecorder::Open(const std::string& path, const std::string& key,
                                      const std::string& title) {
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  // Checked right after CreateFileA: with OPEN_ALWAYS, ERROR_ALREADY_EXISTS marks an existing
  // file, and only a new file gets the header.
  const bool fresh = GetLastError() != ERROR_ALREADY_EXISTS;
  file_ = file;
  g_record = this;
  if (fresh) {
    const std::string header = uninstall::HeaderLine() + "\r\n";
    DWORD written = 0;
    WriteFile(file_, header.data(), static_cast<DWORD>(header.size()), &written, nullptr);
  }
  Write(Of(Kind::Product, {}, key, title));
  Log("uninstall record " + path + (fresh ? ": started" : ": continued"));
  return 0;
}

void UninstallRecorder::Write(const Entry& entry) {
  if (!file_) return;
  // Only written files, and shared libraries that were not there before, count toward the size; a
  // shared library that was already present is not counted as this software's bytes.
  if (entry.kind == Kind::File || (entry.kind == Kind::Shared && !entry.existed)) {
    std::string path = entry.path;
    // Keyed by the upper-case path, so one file written twice under different case counts once,
    // with its latest size.
    CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
    sizes_[path] = entry.state.size;
  }
  const std::string line = uninstall::FormatLine(entry) + "\r\n";
  DWORD written = 0;
  // Handed to the system at once: a crash of the installation keeps what it had done.
  WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

uint64_t UninstallRecorder::BytesPresent() const {
  uint64_t total = 0;
  for (const auto& [path, size] : sizes_)
    if (sys::FileExists(path)) total += size;
  return total;
}

bool Recording() { return g_record != nullptr; }

uint64_t RecordedBytes() { return g_record ? g_record->BytesPresent() : 0; }

void RecordFolderCreated(const std::string& path) { Write(Of(Kind::Folder, path)); }

void RecordFileWritten(const std::string& path, bool existed) {
  if (!g_record) return;
  Entry entry = Of(Kind::File, path);
  entry.existed = existed;
  sys::FileSizeAndTime(path, entry.state.size, entry.state.time);
  Write(entry);
}

void RecordKeyCreation(const std::string& key) {
  if (!g_record) return;
  const std::string whole = WithoutSeparators(key);
  // Probes every prefix that ends before a backslash, then the whole key. For "A\B\C": cut 0 finds
  // 1 and gives "A", cut 1 finds 3 and gives "A\B", cut 3 finds npos and gives "A\B\C", which ends
  // the loop.
  for (size_t cut = 0; cut != std::string::npos;) {
    cut = whole.find('\\', cut + 1);
    const std::string part = whole.substr(0, cut);
    // Deeper parts of a missing key are missing too.
    if (!KeyPresent(part)) Write(Of(Kind::RegKey, {}, part));
  }
}

void RecordValueWrite(const std::string& key, const std::string& name) {
  if (!g_record) return;
  const std::string whole = WithoutSeparators(key);
  Entry entry = Of(Kind::RegValue, {}, whole, name);
  entry.previous = ValueNow(whole, name);
  Write(entry);
}

void RecordGroup(const std::string& name) { Write(Of(Kind::Group, {}, {}, name)); }

void RecordFont(const std::string& path) { Write(Of(Kind::Font, path)); }

void RecordControl(const std::string& path) { Write(Of(Kind::Control, path)); }

void CountSharedUser(const std::string& path, bool existed) {
  if (!g_record) return;
  sys::RegKey key;
  // Recorded before Create, so a SharedDLLs key made here is listed for removal.
  RecordKeyCreation(uninstall::kSharedDllsKey);
  if (LONG code = key.Create(HKEY_LOCAL_MACHINE, uninstall::kSharedDllsKey);
      code != ERROR_SUCCESS) {
    Log("cannot count a user of " + path + ": " + SystemError(code));
    return;
  }
  DWORD count = 0, type = 0, size = sizeof count;
  // A missing value, or one that is not a DWORD, counts from 0, so the first user makes the count
  // 1.
  if (RegQueryValueExA(key.Get(), path.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&count),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    count = 0;
  ++count;
  if (LONG code = RegSetValueExA(key.Get(), path.c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&count), sizeof count);
      code != ERROR_SUCCESS) {
    Log("cannot count a user of " + path + ": " + SystemError(code));
    return;
  }
  // The line is written only after the new count was stored, so the record never lists a count
  // that was not made.
  Entry entry = Of(Kind::Shared, path);
  entry.existed = existed;
  sys::FileSizeAndTime(path, entry.state.size, entry.state.time);
  Write(entry);
  Log("shared library " + path + ": " + std::to_string(count) + " users");
}

}  // namespace install
