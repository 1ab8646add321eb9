#include "archive/inflate.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace archive {

namespace {

// A table entry:
//   bits 0..3   bits the code takes (in a subtable: those after the main table's index bits)
//   bits 4..7   kind
//   bits 8..15  extra bits after the code (lengths, distances); index bits of a subtable
//   bits 16..31 literal byte, base value, code-length symbol or subtable offset
enum : uint32_t { kLiteral = 0x00, kMatch = 0x10, kEnd = 0x20, kSub = 0x40, kBad = 0x80 };

constexpr unsigned kLitBits = 10;
constexpr unsigned kDistBits = 8;
constexpr unsigned kCodeLenBits = 7;
// Main table plus room for subtables. A valid code needs far less (852 entries for zlib's 9-bit
// main table); the builder refuses rather than overruns if a code ever asked for more.
constexpr std::size_t kLitTableSize = (1u << kLitBits) + 2048;
constexpr std::size_t kDistTableSize = (1u << kDistBits) + 1024;

constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                    33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the code lengths of the code-length code.
constexpr uint8_t kCodeLenOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

uint32_t lit_entry(unsigned sym) {
  if (sym < 256) return kLiteral | sym << 16;
  if (sym == 256) return kEnd;
  if (sym < 286) return kMatch | uint32_t{kLenExtra[sym - 257]} << 8 | uint32_t{kLenBase[sym - 257]} << 16;
  return kBad;  // 286 and 287 exist only in the fixed code
}

uint32_t dist_entry(unsigned sym) {
  if (sym < 30) return kMatch | uint32_t{kDistExtra[sym]} << 8 | uint32_t{kDistBase[sym]} << 16;
  return kBad;  // 30 and 31 exist only in the fixed code
}

uint32_t codelen_entry(unsigned sym) { return kLiteral | sym << 16; }

enum class CodeKind { CodeLengths, Literals, Distances };

unsigned reverse_bits(unsigned code, unsigned len) {
  unsigned r = 0;
  for (unsigned i = 0; i < len; ++i, code >>= 1) r = r << 1 | (code & 1);
  return r;
}

// Fills `table` for the canonical code with lengths lens[0, n), refusing what zlib refuses:
// over-subscribed codes, and incomplete ones except a single code of one bit (or, for
// distances, no code at all; using it then fails like any invalid code).
bool build_table(const uint8_t* lens, unsigned n, CodeKind kind, unsigned table_bits,
                 uint32_t* table, std::size_t table_size, uint32_t (*entry)(unsigned)) {
  unsigned count[16] = {};
  for (unsigned s = 0; s < n; ++s) ++count[lens[s]];
  unsigned max_len = 15;
  while (max_len > 0 && count[max_len] == 0) --max_len;
  const unsigned main_size = 1u << table_bits;
  if (max_len == 0) {
    if (kind != CodeKind::Distances) return false;
    std::fill(table, table + main_size, uint32_t{kBad});
    return true;
  }
  int left = 1;
  for (unsigned len = 1; len <= 15; ++len) {
    left = 2 * left - static_cast<int>(count[len]);
    if (left < 0) return false;
  }
  if (left > 0) {
    if (kind == CodeKind::CodeLengths || max_len != 1) return false;
    std::fill(table, table + main_size, uint32_t{kBad});
  }

  unsigned offset[16];
  offset[1] = 0;
  for (unsigned len = 1; len < 15; ++len) offset[len + 1] = offset[len] + count[len];
  uint16_t sorted[288];
  for (unsigned s = 0; s < n; ++s)
    if (lens[s] != 0) sorted[offset[lens[s]]++] = static_cast<uint16_t>(s);
  const unsigned used = n - count[0];

  unsigned remaining[16];
  std::copy(count, count + 16, remaining);
  unsigned code = 0, len = 1;
  std::size_t next_sub = main_size, sub_offset = 0;
  unsigned sub_bits = 0, sub_prefix = ~0u;
  for (unsigned k = 0; k < used; ++k) {
    const unsigned sym = sorted[k];
    const unsigned l = lens[sym];
    for (; len < l; ++len) code <<= 1;
    const unsigned rev = reverse_bits(code, l);
    const uint32_t e = entry(sym);
    if (l <= table_bits) {
      for (unsigned i = rev; i < main_size; i += 1u << l) table[i] = e | l;
    } else {
      const unsigned prefix = rev & (main_size - 1);
      if (prefix != sub_prefix) {
        // Big enough for every code left that starts with this prefix.
        unsigned bits = l - table_bits;
        int room = 1 << bits;
        while (bits + table_bits < max_len) {
          room -= static_cast<int>(remaining[bits + table_bits]);
          if (room <= 0) break;
          ++bits;
          room <<= 1;
        }
        if (next_sub + (std::size_t{1} << bits) > table_size) return false;
        sub_offset = next_sub;
        sub_bits = bits;
        sub_prefix = prefix;
        next_sub += std::size_t{1} << bits;
        table[prefix] = kSub | bits << 8 | static_cast<uint32_t>(sub_offset) << 16;
      }
      for (unsigned i = rev >> table_bits; i < (1u << sub_bits); i += 1u << (l - table_bits))
        table[sub_offset + i] = e | (l - table_bits);
    }
    --remaining[l];
    ++code;
  }
  return true;
}

uint64_t load_le64(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  w = __builtin_bswap64(w);
#endif
  return w;
}

// LSB-first bit reader over the chunk. Past the end it feeds zero bytes and counts them, so
// that the decoder may look ahead; a stream that really consumes them is cut short and fails.
struct BitReader {
  const uint8_t* p;
  const uint8_t* end;
  uint64_t buf = 0;
  unsigned n = 0;  // bits in buf
  unsigned overrun = 0;

  // Leaves at least 56 bits in buf; false once bits past the input's end have been consumed.
  bool refill() {
    if (end - p >= 8) {
      // Bits of buf above n are zero or the true next bits, so or-ing a whole word is safe.
      buf |= load_le64(p) << n;
      p += (63 - n) >> 3;
      n |= 56;
      return true;
    }
    while (n <= 56) {
      if (p < end)
        buf |= uint64_t{*p++} << n;
      else
        ++overrun;
      n += 8;
    }
    return overrun * 8 <= n;
  }
  uint32_t peek(unsigned k) const { return static_cast<uint32_t>(buf & ((uint64_t{1} << k) - 1)); }
  void drop(unsigned k) {
    buf >>= k;
    n -= k;
  }
  // Skips to the next byte boundary and gives the bytes still in buf back to the input.
  bool to_byte_boundary() {
    drop(n & 7);
    const unsigned whole = n >> 3;
    if (overrun > whole) return false;
    p -= whole - overrun;
    buf = 0;
    n = 0;
    overrun = 0;
    return true;
  }
};

uint32_t lookup(const uint32_t* table, unsigned table_bits, uint64_t bits) {
  uint32_t e = table[bits & ((1u << table_bits) - 1)];
  if (e & kSub) {
    const unsigned sub_bits = (e >> 8) & 0xff;
    e = table[(e >> 16) + ((bits >> table_bits) & ((1u << sub_bits) - 1))] + table_bits;
  }
  return e;
}

// Copies a match of len bytes from dist back; may write up to 15 bytes past its end.
inline void copy_match(uint8_t* out, std::size_t dist, std::size_t len) {
  const uint8_t* src = out - dist;
  uint8_t* const stop = out + len;
  if (dist >= 16) {
    do {
      std::memcpy(out, src, 16);
      out += 16;
      src += 16;
    } while (out < stop);
  } else if (dist >= 8) {
    do {
      std::memcpy(out, src, 8);
      out += 8;
      src += 8;
    } while (out < stop);
  } else if (dist == 1) {
    std::memset(out, *src, len);
  } else {
    do *out++ = *src++;
    while (out < stop);
  }
}

// Huffman-coded block data up to its end-of-block code.
bool decode_block(BitReader& in, const uint32_t* lit, const uint32_t* dist, uint8_t*& out_ref,
                  uint8_t* begin, uint8_t* end) {
  BitReader br = in;
  uint8_t* out = out_ref;
  bool ok = false;
  for (;;) {
    // Up to 48 bits per round: a length code with its extra bits and a distance with its own.
    if (br.n < 48 && !br.refill()) break;
    uint32_t e = lookup(lit, kLitBits, br.buf);
    br.drop(e & 15);
    if ((e & 0xf0) == kLiteral) {
      if (out == end) break;
      *out++ = static_cast<uint8_t>(e >> 16);
      continue;
    }
    if (e & kEnd) {
      ok = true;
      break;
    }
    if (e & kBad) break;
    const unsigned len_extra = (e >> 8) & 0xff;
    const std::size_t len = (e >> 16) + br.peek(len_extra);
    br.drop(len_extra);
    e = lookup(dist, kDistBits, br.buf);
    if (e & kBad) break;
    br.drop(e & 15);
    const unsigned dist_extra = (e >> 8) & 0xff;
    const std::size_t d = (e >> 16) + br.peek(dist_extra);
    br.drop(dist_extra);
    if (d > static_cast<std::size_t>(out - begin) || len > static_cast<std::size_t>(end - out))
      break;
    copy_match(out, d, len);
    out += len;
  }
  in = br;
  out_ref = out;
  return ok;
}

}  // namespace

struct Inflater::Tables {
  uint32_t lit[kLitTableSize];
  uint32_t dist[kDistTableSize];
  uint32_t codelen[1u << kCodeLenBits];
  uint32_t fixed_lit[kLitTableSize];
  uint32_t fixed_dist[kDistTableSize];
  uint8_t lens[286 + 30];
};

Inflater::Inflater() : tables_(std::make_unique<Tables>()) {
  uint8_t lens[288];
  std::fill(lens, lens + 144, uint8_t{8});
  std::fill(lens + 144, lens + 256, uint8_t{9});
  std::fill(lens + 256, lens + 280, uint8_t{7});
  std::fill(lens + 280, lens + 288, uint8_t{8});
  build_table(lens, 288, CodeKind::Literals, kLitBits, tables_->fixed_lit, kLitTableSize, lit_entry);
  std::fill(lens, lens + 32, uint8_t{5});
  build_table(lens, 32, CodeKind::Distances, kDistBits, tables_->fixed_dist, kDistTableSize,
              dist_entry);
}

Inflater::~Inflater() = default;

bool Inflater::inflate(const uint8_t* in, std::size_t size, uint8_t* out, std::size_t capacity,
                       std::size_t& produced) {
  // Header: method 8, window of at most 32 KB, no preset dictionary, check bits.
  if (size < 2) return false;
  const unsigned cmf = in[0], flg = in[1];
  if ((cmf * 256 + flg) % 31 != 0 || (cmf & 15) != 8 || (cmf >> 4) > 7 || (flg & 0x20)) return false;

  Tables& t = *tables_;
  BitReader br{in + 2, in + size};
  uint8_t* const begin = out;
  uint8_t* const end = out + capacity;
  bool last = false;
  while (!last) {
    if (!br.refill()) return false;
    last = br.buf & 1;
    const unsigned type = (br.buf >> 1) & 3;
    br.drop(3);
    if (type == 0) {  // stored
      if (!br.to_byte_boundary() || br.end - br.p < 4) return false;
      const unsigned len = br.p[0] | br.p[1] << 8;
      const unsigned nlen = br.p[2] | br.p[3] << 8;
      br.p += 4;
      if (len != (~nlen & 0xffff) || static_cast<std::size_t>(br.end - br.p) < len ||
          static_cast<std::size_t>(end - out) < len)
        return false;
      std::memcpy(out, br.p, len);
      out += len;
      br.p += len;
      continue;
    }
    if (type == 1) {
      if (!decode_block(br, t.fixed_lit, t.fixed_dist, out, begin, end)) return false;
      continue;
    }
    if (type == 3) return false;

    // Dynamic block: the code-length code first, then the lengths of both codes with it.
    const unsigned nlen = br.peek(5) + 257;
    const unsigned ndist = (br.buf >> 5 & 31) + 1;
    const unsigned ncode = (br.buf >> 10 & 15) + 4;
    br.drop(14);
    if (nlen > 286 || ndist > 30) return false;
    uint8_t codelens[19] = {};
    for (unsigned i = 0; i < ncode; ++i) {
      if (br.n < 3 && !br.refill()) return false;
      codelens[kCodeLenOrder[i]] = static_cast<uint8_t>(br.peek(3));
      br.drop(3);
    }
    if (!build_table(codelens, 19, CodeKind::CodeLengths, kCodeLenBits, t.codelen,
                     1u << kCodeLenBits, codelen_entry))
      return false;
    const unsigned total = nlen + ndist;
    unsigned have = 0;
    while (have < total) {
      if (br.n < 16 && !br.refill()) return false;
      const uint32_t e = t.codelen[br.peek(kCodeLenBits)];
      br.drop(e & 15);
      const unsigned sym = e >> 16;
      if (sym < 16) {
        t.lens[have++] = static_cast<uint8_t>(sym);
        continue;
      }
      uint8_t value = 0;
      unsigned repeat;
      if (sym == 16) {
        if (have == 0) return false;
        value = t.lens[have - 1];
        repeat = 3 + br.peek(2);
        br.drop(2);
      } else if (sym == 17) {
        repeat = 3 + br.peek(3);
        br.drop(3);
      } else {
        repeat = 11 + br.peek(7);
        br.drop(7);
      }
      if (have + repeat > total) return false;
      std::memset(t.lens + have, value, repeat);
      have += repeat;
    }
    if (t.lens[256] == 0) return false;
    if (!build_table(t.lens, nlen, CodeKind::Literals, kLitBits, t.lit, kLitTableSize, lit_entry) ||
        !build_table(t.lens + nlen, ndist, CodeKind::Distances, kDistBits, t.dist, kDistTableSize,
                     dist_entry) ||
        !decode_block(br, t.lit, t.dist, out, begin, end))
      return false;
  }

  // Trailer: Adler-32 of the output, most significant byte first.
  if (!br.to_byte_boundary() || br.end - br.p < 4) return false;
  const uint32_t stored = uint32_t{br.p[0]} << 24 | uint32_t{br.p[1]} << 16 |
                          uint32_t{br.p[2]} << 8 | br.p[3];
  const std::size_t n = static_cast<std::size_t>(out - begin);
  if (adler32_update(1, begin, n) != stored) return false;
  produced = n;
  return true;
}

namespace {
constexpr uint32_t kAdlerMod = 65521;
constexpr std::size_t kAdlerBlock = 5552;  // most bytes before the sums can overflow 32 bits
}  // namespace

uint32_t adler32_portable(uint32_t adler, const uint8_t* p, std::size_t n) {
  uint32_t a = adler & 0xffff, b = adler >> 16;
  while (n > 0) {
    std::size_t block = std::min(n, kAdlerBlock);
    n -= block;
    while (block--) {
      a += *p++;
      b += a;
    }
    a %= kAdlerMod;
    b %= kAdlerMod;
  }
  return b << 16 | a;
}

uint32_t adler32_update(uint32_t adler, const uint8_t* p, std::size_t n) {
#if defined(__SSE2__)
  uint32_t a = adler & 0xffff, b = adler >> 16;
  // 16 bytes a step: the byte sums, the sums weighted 16..1 and the running sum of a.
  const __m128i zero = _mm_setzero_si128();
  const __m128i w_lo = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i w_hi = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (n >= 16) {
    const std::size_t steps = std::min(n, kAdlerBlock) / 16;
    __m128i va = zero, vb = zero, vprev = zero;
    for (std::size_t i = 0; i < steps; ++i, p += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      vprev = _mm_add_epi32(vprev, va);
      va = _mm_add_epi32(va, _mm_sad_epu8(v, zero));
      vb = _mm_add_epi32(vb, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), w_lo));
      vb = _mm_add_epi32(vb, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), w_hi));
    }
    n -= steps * 16;
    alignas(16) uint32_t la[4], lb[4], lp[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(la), va);
    _mm_store_si128(reinterpret_cast<__m128i*>(lb), vb);
    _mm_store_si128(reinterpret_cast<__m128i*>(lp), vprev);
    const uint64_t sum = uint64_t{la[0]} + la[1] + la[2] + la[3];
    const uint64_t weighted = uint64_t{lb[0]} + lb[1] + lb[2] + lb[3];
    const uint64_t before = uint64_t{lp[0]} + lp[1] + lp[2] + lp[3];
    b = static_cast<uint32_t>((b + 16 * (steps * uint64_t{a} + before) + weighted) % kAdlerMod);
    a = static_cast<uint32_t>((a + sum) % kAdlerMod);
  }
  return adler32_portable(b << 16 | a, p, n);
#else
  return adler32_portable(adler, p, n);
#endif
}

}  // namespace archive
