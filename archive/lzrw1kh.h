// LZRW1/KH block decoder: the blocks inside "ECS" data streams (see format.h).
//
// A block is n bytes, 1 <= n <= kLzrwBlockMax. Byte 0 = 0x80: bytes 1..n-1 are stored as they
// are. Any other byte 0: bytes 1-2 are a big-endian control word governing the next 16 items,
// bit 15 first (0 = literal byte, 1 = copy or run); further control words are read when the 16
// bits are spent and bytes remain; decoding ends with the block's last byte.
//   copy  b0 b1        offset = b0*16 + b1>>4 (1..4095), length = (b1&15) + 3 (3..18),
//                      bytes copied one at a time from offset bytes back (may overlap)
//   run   00 0x b2 b3  count = x*256 + b2 + 16 (16..4111) times the byte b3
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/exception.h"

class ELzrw1KHCompressor : public Exception {
 public:
  using Exception::Exception;
};

// Decodes the block src[0..n) into dst, which must hold kLzrwBlockMax (32783) bytes.
// Returns the number of bytes written. Raises nothing and allocates nothing.
// A well-formed block gives exactly the decoded bytes. A malformed one (n outside 1..32783, a copy
// reaching before the start of the output, an item running past the block, output beyond 32783
// bytes) never reads outside src[0..n) nor writes outside dst[0..32783): decoding stops at the
// fault and the result counts the bytes decoded before it. Use lzrw_decode to learn of the fault.
// Bytes of dst past the result may have been overwritten (the decoder copies in whole words).
uint16_t LzrwDecompress(const uint8_t* src, uint8_t* dst, uint16_t n);

namespace archive {

enum class LzrwStatus {
  Ok,
  BadLength,  // n is 0 or above 32783
  BadOffset,  // a copy refers to bytes before the start of the block's output
  Truncated,  // a control word or an item runs past the end of the block
  Overflow,   // the output would exceed 32783 bytes
};

// The checked decoder behind LzrwDecompress: same buffers and bounds. `produced` is the number
// of bytes written to dst, which on a failure are the bytes decoded before the fault.
LzrwStatus lzrw_decode(const uint8_t* src, uint16_t n, uint8_t* dst, uint16_t& produced);

// The unit's 8192-byte compression table, taken from `alloc` when constructed and freed by the
// destructor. One instance lives for the whole program (the system never compresses, but a
// program that cannot get the table must not start). Raises ELzrw1KHCompressor with the text
// "LZRW1KH : no memory for HASH table" when the memory cannot be had.
class LzrwHashTable {
 public:
  static constexpr std::size_t kSize = 8192;
  explicit LzrwHashTable(void* (*alloc)(std::size_t) = nullptr);
  ~LzrwHashTable();
  LzrwHashTable(const LzrwHashTable&) = delete;
  LzrwHashTable& operator=(const LzrwHashTable&) = delete;
  void* data() const { return table_; }

 private:
  void* table_;
};

}  // namespace archive
