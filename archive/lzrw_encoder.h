// LZRW1/KH block encoder for the medium builder: the inverse of LzrwDecompress (lzrw1kh.h).
// Each block is encoded by itself; a block that does not shrink is written stored (flag 0x80).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace archive {

// The most data one block takes: a stored block needs a flag byte in front of its data and may
// not exceed kLzrwBlockMax bytes, so every piece can always fall back to being stored.
constexpr std::size_t kLzrwPieceMax = 32782;

class LzrwEncoder {
 public:
  LzrwEncoder();
  // Encodes src[0..n), n <= kLzrwPieceMax, into block (resized to the block's length, 1 + n at
  // most). With compress false the block is always stored.
  void Encode(const uint8_t* src, std::size_t n, std::vector<uint8_t>& block, bool compress = true);

 private:
  // Compressed form into out; false as soon as it would be no shorter than the stored form.
  bool Compress(const uint8_t* src, std::size_t n, std::vector<uint8_t>& out);

  static constexpr std::size_t kHashSize = 4096;
  std::vector<int32_t> table_;  // last position of each hashed 3-byte sequence, -1 for none
};

}  // namespace archive
