// The block decoder: the worked blocks decode byte for byte, and damaged blocks are reported
// without touching memory outside the two buffers.
#include "archive/lzrw1kh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/format.h"

namespace {

using archive::LzrwStatus;
using Bytes = std::vector<uint8_t>;

// The status is paired with the bytes written before decoding stopped, so a failure can be checked
// against its good prefix.
struct Decoded {
  LzrwStatus status;
  std::string text;
};

// Decodes into an exact-size heap buffer so that sanitizers see any stray write.
Decoded decode(const Bytes& block) {
  std::vector<uint8_t> out(archive::kLzrwBlockMax);
  uint16_t produced = 0;
  const auto status =
      archive::lzrw_decode(block.data(), static_cast<uint16_t>(block.size()), out.data(), produced);
  // Only the first produced bytes are kept; on a fault these are the bytes decoded before it.
  return {status, std::string(out.begin(), out.begin() + produced)};
}

struct GoodCase {
  const char* what;
  Bytes block;
  std::string expected;
};

TEST(LzrwDecode, WellFormedBlocksDecodeExactly) {
  // A first byte of 0x80 marks a stored block whose other bytes are copied as they are; the other
  // flags seen here are decoded as compressed. In that case a big-endian control word follows,
  // read from its top bit: 0 for a literal byte, 1 for a two-byte copy with offset = first byte <<
  // 4 | high nibble and length = low nibble + 3. An offset of 0 marks a run instead: a 12-bit
  // count - 16 followed by the byte. Worked block: control 0x1800 reads 0,0,0,1,1,0, which gives
  // "abc", then copy 0x00 0x33 (offset 3, length 6), then run 0x00 0x00 0x04 'X' (20 bytes), then
  // '!'.
  const GoodCase cases[] = {
      {"stored block", {0x80, 0x48, 0x69}, "Hi"},
      {"stored block of only its flag", {0x80}, ""},
      {"worked block: literals, overlapping copy, run, literal",
       {0x40, 0x18, 0x00, 0x61, 0x62, 0x63, 0x00, 0x33, 0x00, 0x00, 0x04, 0x58, 0x21},
       "abcabcabc" + std::string(20, 'X') + "!"},
      {"copy with offset 1 and length 18 repeats the last byte",
       {0x00, 0x40, 0x00, 'z', 0x00, 0x1F},
       std::string(19, 'z')},
      {"largest run writes 4111 bytes",
       {0x00, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'q'},
       std::string(4111, 'q')},
      {"non-overlapping copy", {0x00, 0x08, 0x00, 'a', 'b', 'c', 'd', 0x00, 0x41}, "abcdabcd"},
      {"compressed block of only flag and control word", {0x00, 0xFF, 0xFF}, ""},
  };
  for (const auto& c : cases) {
    const Decoded d = decode(c.block);
    EXPECT_EQ(d.status, LzrwStatus::Ok) << c.what;
    EXPECT_EQ(d.text, c.expected) << c.what;
  }
}

// An all-zero control word announces 16 literals; once they are used up, a new control word is
// read only if bytes remain.
TEST(LzrwDecode, SixteenthItemAtBlockEndReadsNoFurtherControlWord) {
  // 16 literals under an all-zero control word, then the block ends: nothing more is read.
  Bytes block = {0x00, 0x00, 0x00};
  for (int i = 0; i < 16; ++i) block.push_back(static_cast<uint8_t>('A' + i));
  EXPECT_EQ(decode(block).text, "ABCDEFGHIJKLMNOP");
  // A second control word (run announced first) then continues the block.
  for (uint8_t b : Bytes{0x80, 0x00, 0x00, 0x00, 0x00, '-'}) block.push_back(b);
  const Decoded d = decode(block);
  EXPECT_EQ(d.status, LzrwStatus::Ok);
  EXPECT_EQ(d.text, "ABCDEFGHIJKLMNOP" + std::string(16, '-'));
}

TEST(LzrwDecode, LiteralRunsFollowControlBitsAcrossWords) {
  // Control 0x5555 alternates literal / copy(offset 1, length 3); 8 pairs of items.
  Bytes block = {0x01, 0x55, 0x55};
  std::string expected;
  for (int i = 0; i < 8; ++i) {
    block.push_back(static_cast<uint8_t>('a' + i));
    block.push_back(0x00);
    block.push_back(0x10);
    expected += std::string(4, static_cast<char>('a' + i));
  }
  EXPECT_EQ(decode(block).text, expected);
}

struct BadCase {
  const char* what;
  Bytes block;
  LzrwStatus status;
  std::string kept;  // what was decoded before the fault
};

// For example, 0x00 0x20 is offset 2 and length 3, but only one byte has been output, so it is
// BadOffset; a block that runs out between items, even before its control word is used up, still
// ends Ok.
TEST(LzrwDecode, MalformedBlocksAreReportedAndKeepTheGoodPrefix) {
  const BadCase cases[] = {
      {"copy reaching before the output",
       {0x00, 0x40, 0x00, 'a', 0x00, 0x20},
       LzrwStatus::BadOffset,
       "a"},
      {"copy as first item", {0x00, 0x80, 0x00, 0x00, 0x13}, LzrwStatus::BadOffset, ""},
      {"copy item cut by the block end", {0x00, 0x40, 0x00, 'a', 0x00}, LzrwStatus::Truncated, "a"},
      {"run item cut by the block end",
       {0x00, 0x80, 0x00, 0x00, 0x00, 0x01},
       LzrwStatus::Truncated,
       ""},
      {"block ending in the middle of a control word",
       {0x00, 0x00, 0x00, 'a'},
       LzrwStatus::Ok,
       "a"},
      {"compressed block shorter than its control word", {0x00, 0x80}, LzrwStatus::Truncated, ""},
  };
  for (const auto& c : cases) {
    const Decoded d = decode(c.block);
    EXPECT_EQ(d.status, c.status) << c.what;
    EXPECT_EQ(d.text, c.kept) << c.what;
  }
}

// Unlike the earlier test, where the block ends exactly after the sixteenth item and is Ok, a new
// control word with no item after it, or a single byte of one, counts as truncated.
TEST(LzrwDecode, SecondControlWordWithoutItemsIsTruncated) {
  Bytes block = {0x00, 0x00, 0x00};
  for (int i = 0; i < 16; ++i) block.push_back('x');
  block.push_back(0x00);
  block.push_back(0x00);  // a control word and nothing after it
  EXPECT_EQ(decode(block).status, LzrwStatus::Truncated);
  block.pop_back();  // half a control word
  EXPECT_EQ(decode(block).status, LzrwStatus::Truncated);
}

TEST(LzrwDecode, OutputBeyondTheBufferIsRefused) {
  // Nine largest runs would write 36999 bytes; the eighth already passes 32783 and is refused.
  Bytes block = {0x00, 0xFF, 0x80};
  for (int i = 0; i < 9; ++i)
    for (uint8_t b : Bytes{0x00, 0x0F, 0xFF, 'r'}) block.push_back(b);
  const Decoded d = decode(block);
  EXPECT_EQ(d.status, LzrwStatus::Overflow);
  EXPECT_EQ(d.text.size(), 7u * 4111);
}

TEST(LzrwDecode, LengthsOutsideTheBlockLimitsAreRefused) {
  // A stored block one byte longer than the limit; produced starts at 1 so the test can see that
  // the refusal resets it to 0.
  std::vector<uint8_t> big(archive::kLzrwBlockMax + 1, 0x80);
  std::vector<uint8_t> out(archive::kLzrwBlockMax);
  uint16_t produced = 1;
  EXPECT_EQ(
      archive::lzrw_decode(big.data(), static_cast<uint16_t>(big.size()), out.data(), produced),
      LzrwStatus::BadLength);
  EXPECT_EQ(produced, 0);
  // A length of zero is refused as well; there is not even a flag byte.
  EXPECT_EQ(archive::lzrw_decode(big.data(), 0, out.data(), produced), LzrwStatus::BadLength);
  // The largest stored block fills the buffer exactly.
  EXPECT_EQ(LzrwDecompress(big.data(), out.data(), archive::kLzrwBlockMax),
            archive::kLzrwBlockMax - 1);
}

TEST(LzrwDecompress, KeepsTheUncheckedSignatureAndReturnsTheDecodedSize) {
  const uint8_t block[] = {0x40, 0x18, 0x00, 0x61, 0x62, 0x63, 0x00,
                           0x33, 0x00, 0x00, 0x04, 0x58, 0x21};
  std::vector<uint8_t> out(archive::kLzrwBlockMax);
  // The 30 bytes are 3 literals, a 6-byte copy, a 20-byte run and 1 literal.
  EXPECT_EQ(LzrwDecompress(block, out.data(), sizeof block), 30);
  const uint8_t bad[] = {0x00, 0x40, 0x00, 'a', 0x00, 0x20};
  // There is no status here: a bad block gives the size of its good prefix, 1 byte.
  EXPECT_EQ(LzrwDecompress(bad, out.data(), sizeof bad), 1);
}

TEST(LzrwHashTable, MissingMemoryRaisesTheUnitsMessage) {
  try {
    // An allocator that returns nullptr makes the constructor throw ELzrw1KHCompressor instead of
    // building a table.
    archive::LzrwHashTable table([](std::size_t) -> void* { return nullptr; });
    FAIL() << "no exception";
  } catch (const ELzrw1KHCompressor& e) {
    EXPECT_EQ(e.Message(), "LZRW1KH : no memory for HASH table");
  }
}

}  // namespace
