// Reads and decodes single chunks of both data stream kinds into fixed, reused buffers. The
// loops over a stream (and what happens between chunks) belong to the callers. The bytes a call
// returns are valid until the next read from the same reader.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "archive/inflate.h"
#include "archive/reader.h"

namespace archive {

class ChunkDecoder {
 public:
  ChunkDecoder();

  // An "EC2" chunk of length c != 0: inflated (c > 0) or stored (c < 0). Raises EReadError for
  // |c| above 16384 or a short volume, ECompressionError when the bytes are not one zlib stream
  // ending inside the chunk and inflating to at most 16384 bytes, EDecompressionError when
  // zlib cannot set up its stream.
  std::span<const uint8_t> zlib_chunk(ArchiveReader& in, int32_t c);
  // Passes an "EC2" chunk by moving the position.
  void skip_zlib_chunk(ArchiveReader& in, int32_t c);

  // An "ECS" chunk of length c: the block is always read; decoded only when `decode` is set.
  // Raises EReadError for c outside 1..32783, a short volume or a damaged block.
  std::span<const uint8_t> lzrw_chunk(ArchiveReader& in, int32_t c, bool decode);

 private:
  static int32_t zlib_chunk_size(int32_t c);
  std::size_t inflate_chunk(const uint8_t* bytes, std::size_t size);

  // Output only: the chunks are decoded in place in the reader's buffer.
  std::vector<uint8_t> zout_;  // 16384 bytes
  std::vector<uint8_t> lout_;  // 32783 bytes
};

}  // namespace archive
