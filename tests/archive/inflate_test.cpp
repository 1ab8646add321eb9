// The chunk inflation (zlib in raw mode, header and Adler-32 checked by us) against zlib's own
// handling of the whole stream as the oracle: it must accept exactly what zlib accepts when zlib
// gets the whole chunk and a 16384-byte buffer and must reach the stream's end, with the same
// bytes out.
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

TEST(InflateZlibStream, DecodesWhatZlibWritesAtEveryLevelAndStrategy) {
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{259}, std::size_t{5000}, kCapacity})
    for (unsigned kind = 0; kind < 5; ++kind) {
      const Bytes data = sample(size, kind);
      for (int level = 0; level <= 9; ++level)
        for (int strategy : strategies) {
          SCOPED_TRACE(testing::Message() << "size " << size << " kind " << kind << " level "
                                          << level << " strategy " << strategy);
          const Result r = ours(deflate(data, level, strategy, level % 2 ? 1 : 9));
          ASSERT_TRUE(r.ok);
          ASSERT_EQ(r.out, data);
        }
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
  StreamBuilder& raw(std::initializer_list<uint8_t> b) {
    align();
    bytes_.insert(bytes_.end(), b);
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

// Fixed code: literals 0..143 are 8 bits from 0x30, end of block is 7 zero bits, lengths
// 257..279 are 7 bits from 1, distances are 5 bits.
StreamBuilder& fixed_literal(StreamBuilder& s, uint8_t c) { return s.code(0x30 + c, 8); }

// The header of a final dynamic block with the given code lengths, each written as itself:
// the code-length code gives symbols 0..15 four bits each (symbol k is code k), 16..18 none.
StreamBuilder& dynamic_header(StreamBuilder& s, const std::vector<uint8_t>& lit,
                              const std::vector<uint8_t>& dist) {
  s.bits(1, 1).bits(2, 2);  // final, dynamic
  s.bits(static_cast<uint32_t>(lit.size() - 257), 5).bits(static_cast<uint32_t>(dist.size() - 1), 5);
  s.bits(19 - 4, 4);  // all 19 code-length code lengths follow
  const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  for (uint8_t sym : order) s.bits(sym < 16 ? 4 : 0, 3);
  // Symbols 0..15 with 4 bits each: code of symbol k is k.
  for (uint8_t l : lit) s.code(l, 4);
  for (uint8_t l : dist) s.code(l, 4);
  return s;
}

TEST(InflateZlibStream, FollowsZlibOnHandMadeStreams) {
  const Bytes hi = {'h', 'i'};
  // Fixed block "hi", end of block.
  auto fixed_hi = [&](StreamBuilder s) {
    s.bits(1, 1).bits(1, 2);
    fixed_literal(s, 'h');
    fixed_literal(s, 'i');
    s.code(0, 7);
    return s;
  };
  // A literal/length code where only 'a' (1 bit) and end of block (1 bit) have codes.
  std::vector<uint8_t> two(257, 0);
  two['a'] = 1;
  two[256] = 1;
  std::vector<uint8_t> end_only(257, 0);
  end_only[256] = 1;
  std::vector<uint8_t> over(257, 0);  // three 1-bit codes
  over['a'] = over['b'] = over[256] = 1;
  std::vector<uint8_t> gap(257, 0);  // 1 + 2 bits: incomplete, not the single-code case
  gap['a'] = 1;
  gap[256] = 2;
  std::vector<uint8_t> no_end(257, 0);
  no_end['a'] = no_end['b'] = 1;
  const Bytes a3 = {'a', 'a', 'a'};

  struct Case {
    const char* what;
    Bytes stream;
    bool ok;
  };
  const Case cases[] = {
      {"fixed block", fixed_hi(StreamBuilder()).trailer(hi), true},
      {"bytes after the trailer are ignored",
       [&] { Bytes b = fixed_hi(StreamBuilder()).trailer(hi); b.push_back(0x55); return b; }(), true},
      {"header check bits wrong", fixed_hi(StreamBuilder(0x78, 0x9d)).trailer(hi), false},
      {"method other than 8", fixed_hi(StreamBuilder(0x77, 0x09)).trailer(hi), false},
      {"window of 64 KB", fixed_hi(StreamBuilder(0x88, 0x1c)).trailer(hi), false},
      {"small window", fixed_hi(StreamBuilder(0x08, 0x1d)).trailer(hi), true},
      {"preset dictionary", fixed_hi(StreamBuilder(0x78, 0xbb)).trailer(hi), false},
      {"Adler-32 wrong", fixed_hi(StreamBuilder()).trailer({'h', 'o'}), false},
      {"block type 3", StreamBuilder().bits(1, 1).bits(3, 2).trailer({}), false},
      {"stored block", StreamBuilder().bits(1, 1).bits(0, 2).raw({2, 0, 0xfd, 0xff, 'h', 'i'}).trailer(hi), true},
      {"stored lengths disagree", StreamBuilder().bits(1, 1).bits(0, 2).raw({2, 0, 0xfd, 0xfe, 'h', 'i'}).trailer(hi), false},
      {"empty stored then fixed",
       fixed_hi(StreamBuilder().bits(0, 1).bits(0, 2).raw({0, 0, 0xff, 0xff})).trailer(hi), true},
      {"fixed literal 286", StreamBuilder().bits(1, 1).bits(1, 2).code(0xc6, 8).trailer({}), false},
      {"fixed distance 30",
       [&] { StreamBuilder s; s.bits(1, 1).bits(1, 2); fixed_literal(s, 'a');
             s.code(1, 7).code(30, 5).code(0, 7); return s.trailer({'a', 'a', 'a', 'a'}); }(), false},
      {"match reaching before the start",
       [&] { StreamBuilder s; s.bits(1, 1).bits(1, 2); fixed_literal(s, 'a');
             s.code(1, 7).code(1, 5).code(0, 7); return s.trailer({'a', 'a', 'a', 'a'}); }(), false},
      {"match of distance 1", [&] { StreamBuilder s; s.bits(1, 1).bits(1, 2); fixed_literal(s, 'a');
             s.code(1, 7).code(0, 5).code(0, 7); return s.trailer({'a', 'a', 'a', 'a'}); }(), true},
      {"dynamic, two 1-bit codes, no distances",
       [&] { StreamBuilder s; dynamic_header(s, two, {0}).code(0, 1).code(0, 1).code(0, 1).code(1, 1);
             return s.trailer(a3); }(), true},
      {"dynamic, end-of-block only (single 1-bit code)",
       [&] { StreamBuilder s; dynamic_header(s, end_only, {0}).code(0, 1); return s.trailer({}); }(), true},
      {"dynamic, the unused half of a single code",
       [&] { StreamBuilder s; dynamic_header(s, end_only, {0}).code(1, 1); return s.trailer({}); }(), false},
      {"dynamic, over-subscribed", [&] { StreamBuilder s; dynamic_header(s, over, {0}).code(0, 1);
             return s.trailer({}); }(), false},
      {"dynamic, incomplete", [&] { StreamBuilder s; dynamic_header(s, gap, {0}).code(0, 1).code(2, 2);
             return s.trailer({'a'}); }(), false},
      {"dynamic, no end-of-block code", [&] { StreamBuilder s; dynamic_header(s, no_end, {0}).code(0, 1);
             return s.trailer({'a'}); }(), false},
      {"dynamic, a distance used where none has a code",
       [&] { std::vector<uint8_t> l = two; l.resize(258); l[257] = 1; l['a'] = 2; l[256] = 2;
             StreamBuilder s; dynamic_header(s, l, {0}).code(2, 2).code(0, 1).code(3, 2);
             return s.trailer({'a', 'a', 'a', 'a'}); }(), false},
      {"dynamic, repeat with nothing to repeat",
       [&] { StreamBuilder s; s.bits(1, 1).bits(2, 2).bits(0, 5).bits(0, 5).bits(0, 4);
             s.bits(1, 3).bits(0, 3).bits(0, 3).bits(1, 3);  // 16 and 0 get 1 bit
             s.code(1, 1);                                  // 16 first
             return s.trailer({}); }(), false},
      {"dynamic, too many length symbols",
       [&] { StreamBuilder s; s.bits(1, 1).bits(2, 2).bits(30, 5).bits(0, 5).bits(15, 4);
             return s.trailer({}); }(), false},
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
    EXPECT_EQ(sum(1, ones.data(), ones.size()), adler32(1, ones.data(), static_cast<uInt>(ones.size())));
  }
}

}  // namespace
