#include "archive/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace archive {

namespace {

constexpr uint32_t kAdlerMod = 65521;
constexpr std::size_t kAdlerBlock = 5552;  // most bytes before the sums can overflow 32 bits

voidpf heap_alloc(voidpf, uInt items, uInt size) { return std::calloc(items, size); }
void heap_free(voidpf, voidpf p) { std::free(p); }

// Ends the inflate stream on every way out.
struct RawStream {
  z_stream zs;
  bool live = false;
  ~RawStream() {
    if (live) inflateEnd(&zs);
  }
};

}  // namespace

InflateResult inflate_zlib_stream(const uint8_t* in, std::size_t size, uint8_t* out,
                                  std::size_t capacity, std::size_t& produced) {
  // The header as zlib checks it: check bits, method 8, window of at most 32 KB, no preset
  // dictionary (zlib would stop and ask for one).
  if (size < 2) return InflateResult::BadStream;
  const unsigned cmf = in[0], flg = in[1];
  if ((cmf * 256 + flg) % 31 != 0 || (cmf & 15) != 8 || (cmf >> 4) > 7 || (flg & 0x20))
    return InflateResult::BadStream;

  RawStream s;
  std::memset(&s.zs, 0, sizeof s.zs);
  s.zs.zalloc = heap_alloc;
  s.zs.zfree = heap_free;
  if (inflateInit2_(&s.zs, -MAX_WBITS, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) < 0)
    return InflateResult::NoMemory;
  s.live = true;
  s.zs.next_in = const_cast<Bytef*>(in + 2);
  s.zs.avail_in = static_cast<uInt>(size - 2);
  s.zs.next_out = out;
  s.zs.avail_out = static_cast<uInt>(capacity);
  // One call without flushing. Only a stream that ends inside the chunk counts: a stream cut
  // short, or one whose output does not fit the buffer, would otherwise pass as a short file.
  if (inflate(&s.zs, Z_NO_FLUSH) != Z_STREAM_END || s.zs.avail_in < 4)
    return InflateResult::BadStream;
  const uint8_t* t = s.zs.next_in;
  const uint32_t stored = uint32_t{t[0]} << 24 | uint32_t{t[1]} << 16 | uint32_t{t[2]} << 8 | t[3];
  if (adler32_update(1, out, s.zs.total_out) != stored) return InflateResult::BadStream;
  produced = s.zs.total_out;
  return InflateResult::Ok;
}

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
