// The uninstall record of a software with "Uninstall=Yes" (uninstall/record.h), written line by
// line as each change is made, so a failed installation can be removed too. One process-wide
// channel, like the log: a step records what it changes without being handed the record, and
// without an open record every call below costs a test and records nothing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "uninstall/record.h"

namespace install {

class UninstallRecorder {
 public:
  UninstallRecorder() = default;
  ~UninstallRecorder();
  UninstallRecorder(const UninstallRecorder&) = delete;
  UninstallRecorder& operator=(const UninstallRecorder&) = delete;

  // Opens the record for appending (a repeated installation adds its block to the first one's),
  // writes the signature into a new one and the block's product line, and makes it the channel.
  // The system's error code, 0 on success.
  unsigned long Open(const std::string& path, const std::string& key, const std::string& title);
  void Write(const uninstall::Entry& entry);
  // The bytes of the files this run wrote that are still there, for the installed programs'
  // size (the temporary folder's files are gone by then).
  uint64_t BytesPresent() const;

 private:
  void* file_ = nullptr;                   // HANDLE
  std::map<std::string, uint64_t> sizes_;  // of each file written, by its path in upper case
};

bool Recording();
// BytesPresent of the open record, 0 when not recording.
uint64_t RecordedBytes();

void RecordFolderCreated(const std::string& path);
// After a file was written: its size and time now; existed: a file of that name was there.
void RecordFileWritten(const std::string& path, bool existed);
// Before the key (below HKEY_LOCAL_MACHINE) is created: each of its parts that is missing.
void RecordKeyCreation(const std::string& key);
// Before the value is written: its type and data now, when it has any.
void RecordValueWrite(const std::string& key, const std::string& name);
void RecordGroup(const std::string& name);
void RecordFont(const std::string& path);
void RecordControl(const std::string& path);
// One more user of a library of the system folder under SharedDLLs (only while recording: a
// medium without the option counts nothing), and its line.
void CountSharedUser(const std::string& path, bool existed);

}  // namespace install
