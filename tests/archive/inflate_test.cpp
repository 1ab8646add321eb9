// The chunk inflation (zlib in raw mode, header and Adler-32 checked by us) against zlib's own
// handling of the whole stream as the oracle: it must accept exactly what zlib accepts when zlib
// gets the whole chunk and a 16384-byte buffer and must reach the stream's end, with the same
// bytes out. The deflate data itself is zlib's business: what is tested here is ours, the header
// and trailer checks, the end inside the chunk and the fit of the output.
#include "archive/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr std::size_t kCapacity = 16384;

struct Result {
  bool ok = false;
  Bytes out;
  bool operator==(const Result&) const = default;
};

Result zlib_inflate(const Bytes& in, std::size_t capacity = kCapacity) {
  Result r;
  r.out.resize(capacity);
  z_stream s{};
  if (inflateInit(&s) != Z_OK) return r;
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = r.out.data();
  s.avail_out = static_cast<uInt>(capacity);
  r.ok = inflate(&s, Z_NO_FLUSH) == Z_STREAM_END;
  r.out.resize(r.ok ? s.total_out : 0);
  inflateEnd(&s);
  return r;
}

Result ours(const Bytes& in, std::size_t capacity = kCapacity) {
  Result r;
  Bytes out(capacity);
  std::size_t produced = 0;
  r.ok = archive::inflate_zlib_stream(in.data(), in.size(), out.data(), capacity, produced) ==
         archive::InflateResult::Ok;
  if (r.ok) r.out.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(produced));
  return r;
}

Bytes deflate(const Bytes& data, int level, int strategy, int mem_level = 8) {
  z_stream s{};
  deflateInit2(&s, level, Z_DEFLATED, 15, mem_level, strategy);
  Bytes out(deflateBound(&s, data.size()) + 16);
  s.next_in = const_cast<Bytef*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Data that exercises every path: literals, long and short-period matches, runs, noise.
Bytes sample(std::size_t size, unsigned kind) {
  std::mt19937 rng(kind * 7919 + static_cast<unsigned>(size));
  Bytes d(size);
  const std::string text = "the quick brown fox jumps over the lazy dog; setup copies files. ";
  for (std::size_t i = 0; i < size; ++i) {
    switch (kind) {
      case 0: d[i] = static_cast<uint8_t>(text[(i * 3 + i / 97) % text.size()]); break;
      case 1: d[i] = static_cast<uint8_t>(rng()); break;
      case 2: d[i] = static_cast<uint8_t>("ab\0cde\1"[i % (2 + (i / 500) % 6)]); break;
      case 3: d[i] = static_cast<uint8_t>(i / 300 % 2 ? 0 : rng() % 4); break;
      default: d[i] = static_cast<uint8_t>(rng() % 16 < 12 ? text[i % 13] : rng()); break;
    }
  }
  return d;
}

// The header's level bits differ with the compression level; each must pass our header check.
TEST(InflateZlibStream, AcceptsTheHeaderOfEveryLevel) {
  const Bytes data = sample(5000, 0);
  for (int level = 0; level <= 9; ++level) {
    const Bytes stream = deflate(data, level, Z_DEFAULT_STRATEGY);
    const Result r = ours(stream);
    ASSERT_TRUE(r.ok) << "level " << level << " header " << int(stream[0]) << " " << int(stream[1]);
    EXPECT_EQ(r.out, data) << "level " << level;
  }
}

// Every truncation and many single-byte changes of real streams: same verdict, same bytes.
TEST(InflateZlibStream, AgreesWithZlibOnDamagedStreams) {
  std::mt19937 rng(12345);
  int accepted = 0, refused = 0;
  for (unsigned kind = 0; kind < 5; ++kind)
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY}) {
      const Bytes good = deflate(sample(3000, kind), 6, strategy);
      for (std::size_t cut = 0; cut <= good.size(); ++cut) {
        const Bytes in(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_EQ(ours(in), zlib_inflate(in)) << "cut at " << cut;
      }
      for (int round = 0; round < 3000; ++round) {
        Bytes in = good;
        const std::size_t at = rng() % std::min<std::size_t>(in.size(), 64 + round % 2 * in.size());
        in[at] = static_cast<uint8_t>(round % 3 ? rng() : in[at] ^ (1u << rng() % 8));
        const Result expected = zlib_inflate(in);
        ASSERT_EQ(ours(in), expected) << "byte " << at << " kind " << kind;
        ++(expected.ok ? accepted : refused);
      }
    }
  // Both outcomes must have been exercised for the comparison to mean anything.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

// Builds streams bit by bit, least significant bit first as deflate packs them.
class StreamBuilder {
 public:
  explicit StreamBuilder(uint8_t cmf = 0x78, uint8_t flg = 0x9c) : bytes_{cmf, flg} {}
  StreamBuilder& bits(uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
      if (used_ == 0) bytes_.push_back(0);
      bytes_.back() |= static_cast<uint8_t>((value >> i & 1) << used_);
      used_ = (used_ + 1) % 8;
    }
    return *this;
  }
  // A Huffman code is packed most significant bit first.
  StreamBuilder& code(uint32_t value, unsigned len) {
    for (unsigned i = len; i-- > 0;) bits(value >> i & 1, 1);
    return *this;
  }
  StreamBuilder& align() {
    used_ = 0;
    return *this;
  }
  // Byte alignment and the Adler-32 of `data`.
  Bytes trailer(const Bytes& data) {
    align();
    const uLong a = adler32(1, data.data(), static_cast<uInt>(data.size()));
    Bytes out = bytes_;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(a >> shift));
    return out;
  }

 private:
  Bytes bytes_;
  unsigned used_ = 0;
};

// Fixed code: literals 0..143 are 8 bits from 0x30, end of block is 7 zero bits.
StreamBuilder& fixed_literal(StreamBuilder& s, uint8_t c) { return s.code(0x30 + c, 8); }

TEST(InflateZlibStream, HandMadeHeadersAndTrailersAreJudgedAsZlibJudgesThem) {
  const Bytes hi = {'h', 'i'};
  // Fixed block "hi", end of block.
  auto fixed_hi = [&](StreamBuilder s) {
    s.bits(1, 1).bits(1, 2);
    fixed_literal(s, 'h');
    fixed_literal(s, 'i');
    s.code(0, 7);
    return s;
  };
  struct Case {
    const char* what;
    Bytes stream;
    bool ok;
  };
  const Case cases[] = {
      {"fixed block", fixed_hi(StreamBuilder()).trailer(hi), true},
      {"bytes after the trailer are ignored",
       [&] {
         Bytes b = fixed_hi(StreamBuilder()).trailer(hi);
         b.push_back(0x55);
         return b;
       }(),
       true},
      {"header check bits wrong", fixed_hi(StreamBuilder(0x78, 0x9d)).trailer(hi), false},
      {"method other than 8", fixed_hi(StreamBuilder(0x77, 0x09)).trailer(hi), false},
      {"window of 64 KB", fixed_hi(StreamBuilder(0x88, 0x1c)).trailer(hi), false},
      {"small window", fixed_hi(StreamBuilder(0x08, 0x1d)).trailer(hi), true},
      {"preset dictionary", fixed_hi(StreamBuilder(0x78, 0xbb)).trailer(hi), false},
      {"Adler-32 wrong", fixed_hi(StreamBuilder()).trailer({'h', 'o'}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result expected = zlib_inflate(c.stream);
    EXPECT_EQ(expected.ok, c.ok) << "zlib disagrees with the case";
    EXPECT_EQ(ours(c.stream), expected);
  }
}

TEST(InflateZlibStream, OutputMustFitTheBuffer) {
  const Bytes data = sample(kCapacity, 0);
  const Bytes stream = deflate(data, 6, Z_DEFAULT_STRATEGY);
  EXPECT_TRUE(ours(stream, kCapacity).ok);
  for (std::size_t capacity : {kCapacity - 1, std::size_t{1000}, std::size_t{0}}) {
    EXPECT_FALSE(ours(stream, capacity).ok) << capacity;
    EXPECT_FALSE(zlib_inflate(stream, capacity).ok) << capacity;
  }
  const Bytes stored = deflate(data, 0, Z_DEFAULT_STRATEGY);
  EXPECT_FALSE(ours(stored, kCapacity - 1).ok);
}

// Both forms: the SSE2 one this build uses and the portable one the i686 build uses.
TEST(Adler32, MatchesZlibAcrossBlockBoundariesAndAlignments) {
  const Bytes data = sample(40000, 1);
  const Bytes ones(20000, 0xff);  // largest sums: overflow shows here first
  for (auto* sum : {&archive::adler32_update, &archive::adler32_portable}) {
    for (std::size_t offset : {0, 1, 7}) {
      for (std::size_t n : {0, 1, 15, 16, 17, 5551, 5552, 5553, 5568, 11104, 16384, 39000}) {
        for (uint32_t start : {1u, 0xfff0fff0u}) {
          const uLong expected = adler32(start, data.data() + offset, static_cast<uInt>(n));
          EXPECT_EQ(sum(start, data.data() + offset, n), expected)
              << "offset " << offset << " n " << n << " start " << start;
        }
      }
    }
    EXPECT_EQ(sum(1, ones.data(), ones.size()),
              adler32(1, ones.data(), static_cast<uInt>(ones.size())));
  }
}

}  // namespace
