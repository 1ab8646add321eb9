// An independent, slow LZRW1/KH decoder written straight from the block layout, with every
// bound checked: the oracle the fuzz target holds the real decoder against.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/format.h"

namespace fuzz {

struct ReferenceResult {
  // Bad: too short for an item, a copy before the start, output beyond 32783 bytes.
  // Dangling: nothing but a control word without any item after it, where the layout gives no
  // byte to decode; a decoder may take it as the end of the block or as damage.
  enum Status { Ok, Bad, Dangling } status;
  std::vector<uint8_t> out;  // the decoded bytes when Ok or Dangling
};

inline ReferenceResult reference_lzrw(const uint8_t* src, std::size_t n) {
  using R = ReferenceResult;
  std::vector<uint8_t> out;
  if (n < 1 || n > std::size_t(archive::kLzrwBlockMax)) return {R::Bad, {}};
  if (src[0] == 0x80) return {R::Ok, std::vector<uint8_t>(src + 1, src + n)};
  if (n < 3) return {R::Dangling, {}};
  std::size_t ip = 3;
  unsigned control = unsigned(src[1]) << 8 | src[2], bits = 16;
  while (ip < n) {
    if (bits == 0) {
      if (ip + 2 > n) return {R::Bad, {}};
      control = unsigned(src[ip]) << 8 | src[ip + 1];
      ip += 2;
      bits = 16;
      if (ip >= n) return {R::Dangling, out};
    }
    if ((control & 0x8000) == 0) {
      out.push_back(src[ip++]);
    } else {
      if (ip + 2 > n) return {R::Bad, {}};
      const std::size_t offset = std::size_t(src[ip]) * 16 + (src[ip + 1] >> 4);
      if (offset == 0) {
        if (ip + 4 > n) return {R::Bad, {}};
        const std::size_t count = std::size_t(src[ip + 1] & 15) * 256 + src[ip + 2] + 16;
        out.insert(out.end(), count, src[ip + 3]);
        ip += 4;
      } else {
        if (offset > out.size()) return {R::Bad, {}};
        const std::size_t length = (src[ip + 1] & 15) + 3;
        for (std::size_t k = 0; k < length; ++k) out.push_back(out[out.size() - offset]);
        ip += 2;
      }
    }
    if (out.size() > std::size_t(archive::kLzrwBlockMax)) return {R::Bad, {}};
    control = (control << 1) & 0xFFFF;
    --bits;
  }
  return {R::Ok, out};
}

}  // namespace fuzz
