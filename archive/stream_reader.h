// The one reader of the archive's grammar (format.h): the first volume's header, the entries
// one by one, the volumes the markers name, and each data stream chunk by chunk. The restore
// component and the walker differ only in what they do with the chunks and at a marker.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/format.h"
#include "archive/reader.h"

namespace archive {

class ChunkDecoder;

struct ArchiveHeader {
  std::string title;  // empty when read past
  int32_t total_size = 0;
  int32_t reserved = 0;
};

// The next thing in the entry list, up to the end of its name.
struct StoredEntry {
  enum class Kind { End, Marker, File };
  Kind kind = Kind::End;
  std::string name;  // Marker and File
};

// What one data stream does with its chunks.
class StreamSink {
 public:
  virtual ~StreamSink() = default;
  // Asked before each chunk: false leaves the stream where it stands, the rest unread.
  virtual bool go_on() { return true; }
  // Whether the bytes are wanted: else "EC2" chunks are passed by position and "ECS" blocks
  // read and dropped (they produce no bytes).
  virtual bool decode() const = 0;
  // After each chunk, the "EC2" end record included (with no bytes).
  virtual void chunk(StreamKind kind, std::span<const uint8_t> bytes) = 0;
};

class StreamReader {
 public:
  // The decoder's buffers are lent, so a long-lived owner reuses them over many archives.
  explicit StreamReader(ChunkDecoder& decoder) : decoder_(decoder) {}

  // Opens the first volume and reads its header; the title is read past unless asked for.
  // Raises EArchiveUnreadable when the volume cannot be opened or its header is incomplete.
  ArchiveHeader open(const std::string& path, bool keep_title);
  // Reads the next entry up to its name; empty slots are passed. Raises EReadError when the
  // volume ends inside a name length or a name.
  StoredEntry next_entry();
  // A file entry's date-time, which stands between its name and its data stream.
  int32_t read_dos_time() { return in_.read_i32("date-time"); }
  // The path of the volume a marker names: the first volume's extension replaced by its number.
  std::string volume_path_of(const std::string& marker) const;
  // Opens a further volume at byte 0; raises as VolumeChain::open does.
  void open_volume(const std::string& path);
  // Reads one data stream from the current position. Raises "Invalid archive type" for an
  // unknown tag, EReadError for a short or damaged stream, and what the decoder raises.
  StreamKind read_stream(StreamSink& sink);
  void close() { in_.close(); }
  // Every volume opened since open(): files a restore must not write over.
  const std::vector<FileId>& volume_ids() const { return volumes_.ids(); }

 private:
  void read_zlib_chunks(StreamSink& sink);
  void read_lzrw_blocks(StreamSink& sink);

  ChunkDecoder& decoder_;
  ArchiveReader in_;
  VolumeChain volumes_;
  std::string first_;
};

}  // namespace archive
