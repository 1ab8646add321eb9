#include "archive/lzrw1kh.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "archive/format.h"

namespace archive {

namespace {

constexpr uint8_t kStoredFlag = 0x80;

// Overlapping copies repeat the last `offset` bytes, so they must go byte by byte; a copy that
// does not overlap its own output can go in one piece.
inline void copy_match(uint8_t* out, std::size_t offset, std::size_t len) {
  const uint8_t* from = out - offset;
  if (offset >= len) {
    std::memcpy(out, from, len);
  } else {
    for (std::size_t i = 0; i < len; ++i) out[i] = from[i];
  }
}

// Fixed-size copies compile to single loads and stores.
inline void copy8(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 8); }
inline void copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// Room the fast loop needs: a control word and 16 items of at most 4 bytes, plus the 16 bytes
// a literal copy may read ahead; and the 16 literal bytes and 32 copy bytes one step writes.
constexpr std::ptrdiff_t kFastIn = 2 + 16 * 4 + 16;
constexpr std::ptrdiff_t kFastOut = 16 + 32;

// A copy item of 3..18 bytes with kFastOut bytes of room: in whole words where the source lies
// at least a word back, 24 or 32 bytes whatever the length (bytes past it are overwritten by
// the next items or ignored).
inline void copy_match_wide(uint8_t* out, std::size_t offset, std::size_t len) {
  const uint8_t* from = out - offset;
  // Always the widest copy: a few more bytes moved cost less than a mispredicted length test.
  if (offset >= 16) {
    copy16(out, from);
    copy16(out + 16, from + 16);
  } else if (offset >= 8) {
    copy8(out, from);
    copy8(out + 8, from + 8);
    copy8(out + 16, from + 16);
  } else {
    for (std::size_t i = 0; i < len; ++i) out[i] = from[i];
  }
}

}  // namespace

// Every item goes through this one check before it touches memory; a failure keeps what was
// decoded so far.
#define LZRW_CHECK(cond, status)                   \
  do {                                             \
    if (!(cond)) {                                 \
      produced = static_cast<uint16_t>(out - dst); \
      return (status);                             \
    }                                              \
  } while (0)

LzrwStatus lzrw_decode(const uint8_t* src, uint16_t n, uint8_t* dst, uint16_t& produced) {
  produced = 0;
  if (n == 0 || n > kLzrwBlockMax) return LzrwStatus::BadLength;
  if (src[0] == kStoredFlag) {
    std::memcpy(dst, src + 1, n - 1u);
    produced = static_cast<uint16_t>(n - 1u);
    return LzrwStatus::Ok;
  }
  uint8_t* out = dst;
  uint8_t* const out_end = dst + kLzrwBlockMax;
  LZRW_CHECK(n >= 3, LzrwStatus::Truncated);
  const uint8_t* in = src + 3;
  const uint8_t* const in_end = src + n;
  uint32_t control = uint32_t{src[1]} << 8 | src[2];
  int bits = 16;

  // Fast part: while the block holds a whole control word's worth of items and the output has
  // room for the widest step, only copy offsets and run lengths need checking. Each step is a
  // run of literals (perhaps none) and the copy or run item after it, so the literal-or-copy
  // decision is arithmetic rather than a branch. The careful loop below takes over near the end
  // of the block, with the same state.
  uint8_t* const out_fast_end = out_end - kFastOut;
  if (in_end - in >= kFastIn) {
    while (out <= out_fast_end) {
      const int lits = std::min(std::countl_zero(static_cast<uint16_t>(control)), bits);
      copy16(out, in);
      in += lits;
      out += lits;
      control = (control << lits) & 0xFFFF;
      bits -= lits;
      if (bits == 0) {
        if (in_end - in < kFastIn) break;
        control = uint32_t{in[0]} << 8 | in[1];
        in += 2;
        bits = 16;
        continue;
      }
      const std::size_t offset = std::size_t{in[0]} << 4 | in[1] >> 4;
      const std::size_t len = (in[1] & 15u) + 3;
      if (offset != 0) [[likely]] {
        LZRW_CHECK(offset <= std::size_t(out - dst), LzrwStatus::BadOffset);
        copy_match_wide(out, offset, len);
        out += len;
        in += 2;
      } else {
        const std::size_t count = (std::size_t{in[1] & 15u} << 8 | in[2]) + 16;
        LZRW_CHECK(std::size_t(out_end - out) >= count, LzrwStatus::Overflow);
        std::memset(out, in[3], count);
        out += count;
        in += 4;
      }
      control = (control << 1) & 0xFFFF;
      --bits;
    }
  }

  while (in < in_end) {
    if (bits == 0) {
      // A control word always announces at least one item.
      LZRW_CHECK(in_end - in > 2, LzrwStatus::Truncated);
      control = uint32_t{in[0]} << 8 | in[1];
      in += 2;
      bits = 16;
    }
    if (!(control & 0x8000)) {
      // Literals: as many as the leading zero bits say, cut short where the block ends.
      std::size_t lits = std::min(std::countl_zero(static_cast<uint16_t>(control)), bits);
      lits = std::min<std::size_t>(lits, in_end - in);
      LZRW_CHECK(std::size_t(out_end - out) >= lits, LzrwStatus::Overflow);
      std::memcpy(out, in, lits);
      in += lits;
      out += lits;
      control = (control << lits) & 0xFFFF;
      bits -= static_cast<int>(lits);
      continue;
    }
    LZRW_CHECK(in_end - in >= 2, LzrwStatus::Truncated);
    const std::size_t offset = std::size_t{in[0]} << 4 | in[1] >> 4;
    if (offset == 0) {
      LZRW_CHECK(in_end - in >= 4, LzrwStatus::Truncated);
      const std::size_t count = (std::size_t{in[1] & 15u} << 8 | in[2]) + 16;
      LZRW_CHECK(std::size_t(out_end - out) >= count, LzrwStatus::Overflow);
      std::memset(out, in[3], count);
      out += count;
      in += 4;
    } else {
      const std::size_t len = (in[1] & 15u) + 3;
      LZRW_CHECK(offset <= std::size_t(out - dst), LzrwStatus::BadOffset);
      LZRW_CHECK(std::size_t(out_end - out) >= len, LzrwStatus::Overflow);
      copy_match(out, offset, len);
      out += len;
      in += 2;
    }
    control = (control << 1) & 0xFFFF;
    --bits;
  }
  produced = static_cast<uint16_t>(out - dst);
  return LzrwStatus::Ok;
}

#undef LZRW_CHECK

LzrwHashTable::LzrwHashTable(void* (*alloc)(std::size_t))
    : table_((alloc ? alloc : std::malloc)(kSize)) {
  if (!table_) throw ELzrw1KHCompressor("LZRW1KH : no memory for HASH table");
}

LzrwHashTable::~LzrwHashTable() { std::free(table_); }

namespace {
// Taken at program start and returned at its end, like the unit's initialisation did.
const LzrwHashTable unit_table;
}  // namespace

}  // namespace archive

uint16_t LzrwDecompress(const uint8_t* src, uint8_t* dst, uint16_t n) {
  uint16_t produced = 0;
  archive::lzrw_decode(src, n, dst, produced);
  return produced;
}
