/*
 * Reads an archive through a sink that counts decoded bytes and follows volume markers to volumes
 * beside the first. An entry is reported only when the next file entry or the end is reached,
 * because a marker's continuation stream adds to the entry before it. Errors within the entries
 * become EDamagedEntry, naming the last file entry; volume-level errors pass through unchanged.
 */
#include "archive/walker.h"

#include <optional>

#include "archive/chunk_decoder.h"
#include "archive/file_io.h"
#include "archive/stream_reader.h"

namespace archive {

namespace {

// Counts a stream's decoded bytes into its entry.
class CountingSink final : public StreamSink {
 public:
  explicit CountingSink(WalkedEntry& entry) : entry_(entry) {}
  bool decode() const override { return true; }
  void chunk(StreamKind, std::span<const uint8_t> bytes) override { entry_.size += bytes.size(); }

 private:
  WalkedEntry& entry_;
};

void walk_stream(StreamReader& in, WalkedEntry& e) {
  CountingSink sink(e);
  // Invalid never arrives here, since read_stream raises for it.
  const char* kind = in.read_stream(sink) == StreamKind::Zlib ? "EC2" : "ECS";
  // An "EC2" entry continued as "ECS" becomes "EC2+ECS"; a kind already listed is not added again.
  if (e.kinds.empty())
    e.kinds = kind;
  else if (e.kinds.find(kind) == std::string::npos)
    e.kinds += std::string("+") + kind;
}

}  // namespace

WalkSummary walk_archive(const std::string& path, const WalkFn& on_entry) {
  ChunkDecoder decoder;
  StreamReader in(decoder);
  const ArchiveHeader header = in.open(path, true);
  WalkSummary summary;
  summary.title = header.title;
  summary.total_size = header.total_size;
  std::optional<WalkedEntry> pending;  // reported once no further volume can add to it
  std::string where = "(header)";
  try {
    for (auto entry = in.next_entry(); entry.kind != StoredEntry::Kind::End;
         entry = in.next_entry()) {
      if (entry.kind == StoredEntry::Kind::Marker) {
        const std::string next = in.volume_path_of(entry.name);
        // Checked before opening so that a missing volume raises EMissingVolume.
        if (!file_exists(next)) throw EMissingVolume("Missing volume " + next);
        in.open_volume(next);
        ++summary.volumes;
        WalkedEntry orphan;
        // A marker before any file entry still has its stream read, but into a discarded entry.
        WalkedEntry& target = pending ? *pending : orphan;
        ++target.volumes;
        walk_stream(in, target);
        continue;
      }
      // The previous entry is complete, since a file entry cannot continue it.
      if (pending) on_entry(*pending);
      where = entry.name;
      pending = WalkedEntry{};
      pending->name = entry.name;
      pending->dos_time = in.read_dos_time();
      walk_stream(in, *pending);
    }
  } catch (const EMissingVolume&) {
    // These are rethrown unchanged; EVolumeLoop passes too, as it derives from EArchiveUnreadable.
    throw;
  } catch (const EArchiveUnreadable&) {
    throw;
  } catch (const Exception& e) {
    throw EDamagedEntry(where, e.Message());
  }
  // The last entry has no following file entry, so it is reported here.
  if (pending) on_entry(*pending);
  return summary;
}

}  // namespace archive
