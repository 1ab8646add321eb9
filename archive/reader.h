// A cursor over one archive volume: reads numbers, texts and raw bytes, and fails when the
// volume ends early, naming the field it was reading.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/file_io.h"
#include "base/exception.h"

namespace archive {

// The volume ended (or could not be read) inside a field; the message names the field.
class EReadError : public Exception {
 public:
  explicit EReadError(const std::string& field) : Exception("Stream read error: " + field) {}
};

// "Cannot read archive", the text the installer shows; Detail() says which volume and what is
// wrong with it, for a tool that can show more.
class EArchiveUnreadable : public Exception {
 public:
  explicit EArchiveUnreadable(std::string detail)
      : Exception("Cannot read archive"), detail_(std::move(detail)) {}
  const std::string& Detail() const { return detail_; }

 private:
  std::string detail_;
};

// A volume that this restore has read already (the same file, whatever its name): the volume
// markers lead in a circle and the archive would never end.
class EVolumeLoop : public EArchiveUnreadable {
 public:
  using EArchiveUnreadable::EArchiveUnreadable;
};

class ArchiveReader {
 public:
  ArchiveReader();
  // Opens a volume at byte 0, letting others read and write it meanwhile.
  bool open(const std::string& path);
  void close();
  bool is_open() const { return file_.is_open(); }
  std::optional<FileId> id() const { return file_.id(); }

  int32_t read_i32(const char* field);
  void read_exact(void* dst, std::size_t n, const char* field);
  // The next n bytes (n <= 65536) in one piece inside the reader's buffer, valid until the next
  // call; saves copying a chunk before it is decoded.
  const uint8_t* read_view(std::size_t n, const char* field);
  // A text of n bytes; n must not exceed what is left of the volume.
  std::string read_text(int32_t n, const char* field);
  // Moves forward without reading; a position past the end fails only at the next read.
  void skip(int64_t n, const char* field);
  int64_t position() const { return buffer_start_ + static_cast<int64_t>(pos_); }
  int64_t remaining() const;

 private:
  bool refill();
  // Reads at `at` into dst; seeks only when the handle is elsewhere.
  std::ptrdiff_t read_at(int64_t at, uint8_t* dst, std::size_t n);

  File file_;
  int64_t size_ = 0;
  std::vector<uint8_t> buffer_;  // fixed size, reused
  int64_t buffer_start_ = 0;     // file position of buffer_[0]
  std::size_t pos_ = 0;          // next byte in buffer_
  std::size_t fill_ = 0;         // valid bytes in buffer_
  int64_t file_at_ = 0;          // position of the handle, -1 when unknown
};

// The volumes of one restore, by identity: each may be opened once.
class VolumeChain {
 public:
  void clear() { ids_.clear(); }
  // Opens `path` into `in` at byte 0. Raises EArchiveUnreadable when it cannot be opened (the
  // detail says why) and EVolumeLoop when it was opened before since clear().
  void open(ArchiveReader& in, const std::string& path);
  // Every volume opened so far: files a restore must not write over.
  const std::vector<FileId>& ids() const { return ids_; }

 private:
  std::vector<FileId> ids_;
};

}  // namespace archive
