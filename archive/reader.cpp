/*
 * Implements a buffered cursor over one volume. Every read goes through one 64 KiB buffer that is
 * refilled by read_at, which tracks where the file handle stands so that reads following one
 * another need no seek. The logical position is buffer_start_ plus pos_, so skip can jump past the
 * buffer just by emptying it and moving buffer_start_. VolumeChain opens volumes into such a
 * reader and records each file's identity to catch a volume that is met twice.
 */
#include "archive/reader.h"

#include <algorithm>
#include <cstring>

#include "archive/format.h"

namespace archive {

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

// The buffer's size is fixed here; read_view refuses any n larger than it.
ArchiveReader::ArchiveReader() : buffer_(kBufferSize) {}

bool ArchiveReader::open(const std::string& path) {
  // Closing first lets a reused reader start with an empty buffer at position 0.
  close();
  if (!file_.open_read(path)) return false;
  size_ = file_.size();
  file_at_ = 0;
  // A negative size is taken as failure, so remaining() is never based on it.
  if (size_ < 0) {
    file_.close();
    return false;
  }
  return true;
}

void ArchiveReader::close() {
  file_.close();
  size_ = 0;
  buffer_start_ = 0;
  pos_ = fill_ = 0;
}

int64_t ArchiveReader::remaining() const { return std::max<int64_t>(0, size_ - position()); }

std::ptrdiff_t ArchiveReader::read_at(int64_t at, uint8_t* dst, std::size_t n) {
  if (!file_.is_open()) return -1;
  if (at != file_at_) {
    // Marked unknown before seeking, so a failed seek also forces a seek on the next call.
    file_at_ = -1;
    if (!file_.seek(at)) return -1;
  }
  const std::ptrdiff_t got = file_.read(dst, n);
  // After a short read the handle sits at at + got, so the next adjacent read skips the seek.
  file_at_ = got < 0 ? -1 : at + got;
  return got;
}

bool ArchiveReader::refill() {
  // Refill is only reached when pos_ == fill_, so this moves to the next unread byte: start 0 and
  // fill 65536 give a read at 65536.
  buffer_start_ += static_cast<int64_t>(fill_);
  pos_ = fill_ = 0;
  const std::ptrdiff_t got = read_at(buffer_start_, buffer_.data(), buffer_.size());
  // At the end of the volume the buffer stays empty and position() is unchanged.
  if (got <= 0) return false;
  fill_ = static_cast<std::size_t>(got);
  return true;
}

void ArchiveReader::read_exact(void* dst, std::size_t n, const char* field) {
  auto* out = static_cast<uint8_t*>(dst);
  while (n > 0) {
    if (pos_ == fill_ && !refill()) throw EReadError(field);
    // A request larger than the buffer is served over several refills.
    const std::size_t take = std::min(n, fill_ - pos_);
    std::memcpy(out, buffer_.data() + pos_, take);
    pos_ += take;
    out += take;
    n -= take;
  }
}

const uint8_t* ArchiveReader::read_view(std::size_t n, const char* field) {
  if (n > buffer_.size()) throw EReadError(field);
  // For example pos_ 65000, fill_ 65536 and n 1000: 536 bytes move to the front, buffer_start_
  // grows by 65000, and the read fills from offset 536.
  if (fill_ - pos_ < n) {
    // Keep the bytes not read yet at the front and fill the rest of the buffer behind them.
    std::memmove(buffer_.data(), buffer_.data() + pos_, fill_ - pos_);
    buffer_start_ += static_cast<int64_t>(pos_);
    fill_ -= pos_;
    pos_ = 0;
    const std::ptrdiff_t got = read_at(buffer_start_ + static_cast<int64_t>(fill_),
                                       buffer_.data() + fill_, buffer_.size() - fill_);
    if (got < 0) throw EReadError(field);
    fill_ += static_cast<std::size_t>(got);
    // The volume ended before n bytes were gathered.
    if (fill_ < n) throw EReadError(field);
  }
  const uint8_t* view = buffer_.data() + pos_;
  pos_ += n;
  return view;
}

int32_t ArchiveReader::read_i32(const char* field) {
  uint8_t b[kNumberSize];
  read_exact(b, sizeof b, field);
  return get_i32(b);
}

std::string ArchiveReader::read_text(int32_t n, const char* field) {
  // A damaged length must not make us allocate more than the volume could hold.
  if (n < 0 || n > remaining()) throw EReadError(field);
  std::string text(static_cast<std::size_t>(n), '\0');
  read_exact(text.data(), text.size(), field);
  return text;
}

void ArchiveReader::skip(int64_t n, const char* field) {
  if (n < 0) throw EReadError(field);
  if (static_cast<uint64_t>(n) <= fill_ - pos_) {
    pos_ += static_cast<std::size_t>(n);
    return;
  }
  // Leave the buffer: the next read starts at the new position.
  buffer_start_ = position() + n;
  pos_ = fill_ = 0;
}

void VolumeChain::open(ArchiveReader& in, const std::string& path) {
  if (!in.open(path)) {
    switch (path_kind(path)) {
      case PathKind::None: throw EArchiveUnreadable(path + ": no such file");
      case PathKind::Folder: throw EArchiveUnreadable(path + " is a folder, not an archive");
      case PathKind::Other:
        throw EArchiveUnreadable(path + " is not a regular file (a FIFO or a device)");
      case PathKind::File: throw EArchiveUnreadable(path + " cannot be opened for reading");
    }
  }
  const auto id = in.id();
  // A volume with no identity is not recorded and cannot be caught in a loop.
  if (!id) return;
  // The comparison is by file identity, so the same file under another name is found.
  if (std::find(ids_.begin(), ids_.end(), *id) != ids_.end()) {
    in.close();
    throw EVolumeLoop(path +
                      " was read before in this restore: its volume markers lead in a circle");
  }
  ids_.push_back(*id);
}

}  // namespace archive
