// Takes an installation back from its uninstall record (record.h): the entries in their order of
// removal, each judged first, then the record, the uninstaller's copy, the installation folder
// and the entry in the installed programs. A fault is logged and the removal goes on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "uninstall/record.h"

namespace uninstall {

struct Outcome {
  std::string title;                // the software's name from the record
  std::vector<std::string> kept;    // files changed since the installation: left, listed
  std::vector<std::string> faults;  // what could not be taken back, refused record lines
  bool restart_needed = false;      // a file goes at the next start of Windows
  bool folder_left = false;         // the installation folder is still there
};

class RemovalProgress {
 public:
  virtual ~RemovalProgress() = default;
  virtual void Step(std::size_t done, std::size_t total) = 0;
};

// The places of this machine for an installation in install_dir (no trailing "\"): the folder
// itself, Windows (and below it the system and Fonts folders), the desktop, the drive's TEMP
// folder, and the registry keys the installation writes.
Places MachinePlaces(const std::string& install_dir);

// The record of install_dir, or none when there is no readable one.
std::optional<Record> ReadRecordOf(const std::string& install_dir);

// Removes what the record says. The uninstaller's copy is left when it is the running program
// (the caller removes it and the folder once it has ended).
Outcome RemoveInstallation(const std::string& install_dir, const Record& record,
                           const Places& places, RemovalProgress& progress);

}  // namespace uninstall
