/*
 * Turns one piece of input into an LZRW1/KH block that lzrw_decode reads back. Encode clamps the
 * piece to kLzrwPieceMax and tries Compress. It falls back to a stored block (0x80, then the
 * bytes) when compression is off, the piece is empty, or the result would not be shorter. Compress
 * walks the input once and picks a run, a hashed copy or a literal at each position. ItemWriter
 * reserves a control word ahead of every 16 items and fills it in afterwards; the hash table is
 * reset on each call.
 */
#include "archive/lzrw_encoder.h"

#include <algorithm>
#include <cstring>

namespace archive {

namespace {

constexpr uint8_t kFlagStored = 0x80;
// The decoder treats any first byte other than 0x80 as a compressed block.
constexpr uint8_t kFlagCompressed = 0x40;
constexpr std::size_t kCopyMin = 3, kCopyMax = 18;
constexpr std::size_t kOffsetMax = 4095;
constexpr std::size_t kRunMin = 16, kRunMax = 4111;

std::size_t Hash(const uint8_t* p) {
  return ((40543u * ((((uint32_t{p[0]} << 4) ^ p[1]) << 4) ^ p[2])) >> 4) & 0xFFF;
}

std::size_t RunLength(const uint8_t* p, std::size_t avail) {
  const std::size_t limit = std::min(avail, kRunMax);
  std::size_t r = 1;
  while (r < limit && p[r] == p[0]) ++r;
  return r;
}

// Collects items and their control words, which precede the 16 items they govern.
class ItemWriter {
 public:
  ItemWriter(std::vector<uint8_t>& out, std::size_t limit) : out_(out), limit_(limit) {
    out_.clear();
    out_.push_back(kFlagCompressed);
  }
  // Starts an item (opening a new control word when 16 items have used the last one).
  void Item(bool flagged) {
    // bits_ starts at 16, so the first item opens the first control word.
    if (bits_ == 16) {
      Flush();
      control_at_ = out_.size();
      out_.insert(out_.end(), {0, 0});
      bits_ = 0;
    }
    if (flagged) control_ |= uint16_t(0x8000u >> bits_);
    ++bits_;
  }
  void Byte(uint8_t b) { out_.push_back(b); }
  void Flush() {
    // Position 0 holds the flag byte, so 0 means no control word has been opened yet.
    if (control_at_ == 0) return;
    out_[control_at_] = uint8_t(control_ >> 8);
    out_[control_at_ + 1] = uint8_t(control_);
    control_ = 0;
  }
  bool Over() const { return out_.size() >= limit_; }

 private:
  std::vector<uint8_t>& out_;
  std::size_t limit_;
  std::size_t control_at_ = 0;
  uint16_t control_ = 0;
  unsigned bits_ = 16;
};

}  // namespace

LzrwEncoder::LzrwEncoder() : table_(kHashSize, -1) {}

void LzrwEncoder::Encode(const uint8_t* src, std::size_t n, std::vector<uint8_t>& block,
                         bool compress) {
  n = std::min(n, kLzrwPieceMax);
  if (compress && n > 0 && Compress(src, n, block)) return;
  block.resize(n + 1);
  block[0] = kFlagStored;
  if (n > 0) std::memcpy(block.data() + 1, src, n);
}

bool LzrwEncoder::Compress(const uint8_t* src, std::size_t n, std::vector<uint8_t>& out) {
  std::fill(table_.begin(), table_.end(), -1);
  ItemWriter w(out, n + 1);
  std::size_t i = 0;
  while (i < n) {
    // Output of n + 1 bytes or more is no shorter than the stored block, so compressing stops
    // early.
    if (w.Over()) return false;
    const std::size_t run = RunLength(src + i, n - i);
    if (run >= kRunMin) {
      const std::size_t c = run - kRunMin;
      w.Item(true);
      // A run item has offset 0, which sets it apart from a copy. For example, 20 bytes 'A' give c
      // = 4 and the bytes 00 00 04 41.
      for (uint8_t b : {uint8_t(0), uint8_t(c >> 8), uint8_t(c), src[i]}) w.Byte(b);
      i += run;
      continue;
    }
    if (n - i >= kCopyMin) {
      const std::size_t h = Hash(src + i);
      const int32_t cand = table_[h];
      // The slot keeps only the latest position with this hash, and the memcmp below rules out
      // collisions.
      table_[h] = static_cast<int32_t>(i);
      const std::size_t offset = i - static_cast<std::size_t>(cand);
      if (cand >= 0 && offset <= kOffsetMax && std::memcmp(src + cand, src + i, kCopyMin) == 0) {
        const std::size_t limit = std::min(kCopyMax, n - i);
        std::size_t len = kCopyMin;
        while (len < limit && src[cand + len] == src[i + len]) ++len;
        w.Item(true);
        w.Byte(uint8_t(offset >> 4));
        // For example, offset 100 and length 5 give the bytes 06 42.
        w.Byte(uint8_t((offset & 15) << 4 | (len - kCopyMin)));
        i += len;
        continue;
      }
    }
    w.Item(false);
    w.Byte(src[i++]);
  }
  w.Flush();
  return out.size() < n + 1;
}

}  // namespace archive
