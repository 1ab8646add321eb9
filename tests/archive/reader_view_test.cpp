// The reader hands chunks out in place from its buffer: a chunk that straddles the end of what
// the buffer holds must still come out whole and in order, also after a skip, and a volume that
// ends inside a chunk must fail, never hand out stale bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "archive/reader.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_folder.h"

namespace {

using test_common::Bytes;
using test_common::ScratchFolder;

Bytes pattern(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return b;
}

TEST(ArchiveReaderView, ChunksAcrossBufferEdgesComeOutWholeAndInOrder) {
  ScratchFolder dir;
  const Bytes data = pattern(400000);
  dir.write("vol.bin", data);
  // (skip before, size) pairs: small reads, a skip, chunks of up to 65536 bytes that cross the
  // 64 KB buffer's end at many different places.
  const std::pair<std::size_t, std::size_t> steps[] = {
      {0, 4},          {0, 16384}, {0, 32783}, {0, 16384}, {3, 32783},
      {100000, 65536}, {0, 1},     {0, 32783}, {17, 4},    {0, 32783}};
  archive::ArchiveReader in;
  ASSERT_TRUE(in.open(dir.path("vol.bin")));
  std::size_t at = 0;
  for (const auto& [skip, size] : steps) {
    in.skip(static_cast<int64_t>(skip), "gap");
    at += skip;
    const uint8_t* view = in.read_view(size, "chunk");
    ASSERT_EQ(std::memcmp(view, data.data() + at, size), 0) << "at " << at << ", size " << size;
    at += size;
    EXPECT_EQ(in.position(), static_cast<int64_t>(at));
  }
  EXPECT_EQ(in.read_i32("next"), archive::get_i32(data.data() + at));  // ordinary reads go on
}

TEST(ArchiveReaderView, ShortVolumeFailsNamingTheField) {
  ScratchFolder dir;
  dir.write("vol.bin", pattern(70000));
  archive::ArchiveReader in;
  ASSERT_TRUE(in.open(dir.path("vol.bin")));
  in.read_view(60000, "first");
  try {
    in.read_view(10001, "chunk");  // one byte more than is left
    FAIL() << "a short volume must fail";
  } catch (const archive::EReadError& e) {
    EXPECT_NE(std::string(e.Message()).find("chunk"), std::string::npos);
  }
  archive::ArchiveReader again;
  ASSERT_TRUE(again.open(dir.path("vol.bin")));
  again.skip(80000, "past the end");
  EXPECT_THROW(again.read_view(1, "chunk"), archive::EReadError);
}

}  // namespace
