// Runs TBackupFile::Restore on given volume bytes inside a sandbox folder and tells what came
// of it; shared by the restore fuzz target, the damage sweeps and the regression tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/backup.h"

namespace fuzz {

// A fresh folder under the system's temporary folder: src/ holds the volumes, out/t/ is the
// target of the restore. Removed with everything in it by the destructor.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& root() const { return root_; }
  std::string archive() const { return src_ + "setup.cab"; }
  const std::string& target() const { return target_; }

  // Writes setup.cab (and setup.002 when has_volume2, removing it otherwise).
  void write_volumes(std::string_view volume1, std::string_view volume2, bool has_volume2);
  // Empties the target folder.
  void clear_target();
  // Puts links into the target folder that lead out of it: "LINK" to the sandbox's root (a
  // folder) and "DANGLING" to a file not there yet. A restore must neither write through them
  // nor create what they point to.
  void plant_links();
  // Whatever lies in the sandbox outside the volumes and the target folder: a path escape.
  std::vector<std::string> escaped() const;
  // Contents of a file below the target folder (relative, "/"-separated); empty when missing.
  std::string target_file(const std::string& relative) const;
  bool target_has(const std::string& relative) const;

 private:
  std::string root_;    // with its trailing separator
  std::string src_;     // root/src/
  std::string target_;  // root/out/t (no trailing separator)
};

struct RestoreOutcome {
  enum Kind { Result, Threw } kind = Result;
  bool result = false;
  std::string message;             // the exception's message when it threw
  bool foreign_exception = false;  // something not derived from the base class left Restore
  std::vector<std::string> boxes;  // texts of the error boxes shown
  int prompts = 0;                 // volume prompts asked
  int chunks = 0;                  // calls of ProcessMessages: one per chunk read
  int progress_events = 0;
  bool percent_in_range = true;
  bool final_event = false;  // the closing progress event ("" and 100) came
};

struct RestoreSettings {
  TRestoreMode mode = rmAll;
  bool full_path = false;
  int ok_answers = 1;              // volume prompts answered OK before the answer becomes Cancel
  bool need_disk_handler = false;  // answer through OnNeedDisk instead of the built-in prompt
};

RestoreOutcome run_restore(const std::string& archive, const std::string& target,
                           const RestoreSettings& settings);

// The most chunks a restore may read from inputs of these sizes: every chunk record takes at
// least its 4-byte length from a volume, and a volume is read once per OK answer at most.
inline int chunk_bound(std::size_t volume1, std::size_t volume2, int ok_answers) {
  return int((volume1 + std::size_t(ok_answers) * volume2) / 4) + 1;
}

}  // namespace fuzz
