// Single chunks: real zlib is the oracle; zlib failures are ECompressionError "Compression error".
#include "archive/chunk_decoder.h"

#include <gtest/gtest.h>

#include "archive/zlib_errors.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_folder.h"

namespace {

using test_common::ArchiveBuilder;
using test_common::Bytes;
using test_common::ScratchFolder;

TEST(ChunkDecoder, InflatesAFullBufferAndRejectsBrokenStreams) {
  ScratchFolder dir;
  std::string data(16384, '\0');
  // The pattern i * 7 % 251 keeps the data varied rather than uniform; for example i = 36 gives
  // 252 % 251 = 1.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 251);
  const Bytes good = ArchiveBuilder::deflate(data);
  Bytes cut(good.begin(), good.end() - 4);  // Adler-32 trailer missing
  // Both chunks sit back to back in one file, so each zlib_chunk call must take exactly its given
  // size and leave the reader at the start of the next chunk.
  dir.write("c.bin", ArchiveBuilder().raw(good).raw(cut).bytes());

  archive::ArchiveReader in;
  ASSERT_TRUE(in.open(dir.path("c.bin")));
  archive::ChunkDecoder decoder;
  const auto out = decoder.zlib_chunk(in, static_cast<int32_t>(good.size()));
  EXPECT_EQ(std::string(out.begin(), out.end()), data);
  try {
    // The cut chunk is read whole at its shorter size, so the failure comes from inflation and not
    // from the reader.
    decoder.zlib_chunk(in, static_cast<int32_t>(cut.size()));
    ADD_FAILURE() << "no exception";
  } catch (const ECompressionError& e) {
    EXPECT_EQ(e.Message(), "Compression error");
  }
  // Both chunks have been consumed, so even one more byte fails as a read error rather than as a
  // compression error.
  EXPECT_THROW(decoder.zlib_chunk(in, 1), archive::EReadError);  // volume ended
}

}  // namespace
