// Reads a whole archive without writing anything: every entry's data is decoded and counted,
// further volumes are opened from beside the first (no prompt). For listing and testing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/exception.h"

namespace archive {

struct WalkedEntry {
  std::string name;  // as stored
  int32_t dos_time = 0;
  std::string kinds;  // "EC2", "ECS", or both joined by "+" when a volume switched kind
  uint64_t size = 0;  // decoded bytes, over all volumes
  int volumes = 1;    // how many volumes its data spans
};

struct WalkSummary {
  std::string title;
  int32_t total_size = 0;  // as the header says
  int volumes = 1;
};

// Damage found inside an entry's data or right after it; Entry() names the stored file.
class EDamagedEntry : public Exception {
 public:
  EDamagedEntry(std::string entry, const std::string& message)
      : Exception(message), entry_(std::move(entry)) {}
  const std::string& Entry() const { return entry_; }

 private:
  std::string entry_;
};

class EMissingVolume : public Exception {
 public:
  using Exception::Exception;
};

using WalkFn = std::function<void(const WalkedEntry&)>;

// Calls `on_entry` for each file entry (the file list included) once its data is decoded.
// Raises EArchiveUnreadable for an unreadable volume or header, EVolumeLoop for a volume met a
// second time, EMissingVolume for a further volume that is not there, and EDamagedEntry for
// damage within the entries.
WalkSummary walk_archive(const std::string& path, const WalkFn& on_entry);

}  // namespace archive
