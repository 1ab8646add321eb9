#include "archive/chunk_decoder.h"

#include "archive/format.h"
#include "archive/inflate.h"
#include "archive/lzrw1kh.h"
#include "archive/zlib_errors.h"

namespace archive {

ChunkDecoder::ChunkDecoder() : zout_(kZlibChunkMax), lout_(kLzrwBlockMax) {}

int32_t ChunkDecoder::zlib_chunk_size(int32_t c) {
  if (c < -kZlibChunkMax || c > kZlibChunkMax) throw EReadError("chunk length");
  return c < 0 ? -c : c;
}

std::span<const uint8_t> ChunkDecoder::zlib_chunk(ArchiveReader& in, int32_t c) {
  const int32_t size = zlib_chunk_size(c);
  // Decoded where the reader holds it: no copy of the chunk first.
  const uint8_t* bytes = in.read_view(static_cast<std::size_t>(size), "chunk");
  if (c < 0) return {bytes, static_cast<std::size_t>(size)};
  return {zout_.data(), inflate_chunk(bytes, static_cast<std::size_t>(size))};
}

void ChunkDecoder::skip_zlib_chunk(ArchiveReader& in, int32_t c) {
  in.skip(zlib_chunk_size(c), "chunk");
}

std::size_t ChunkDecoder::inflate_chunk(const uint8_t* bytes, std::size_t size) {
  std::size_t produced = 0;
  switch (inflate_zlib_stream(bytes, size, zout_.data(), zout_.size(), produced)) {
    case InflateResult::Ok: return produced;
    case InflateResult::NoMemory: throw EDecompressionError(kCompressionErrorText);
    case InflateResult::BadStream: break;
  }
  throw ECompressionError(kCompressionErrorText);
}

std::span<const uint8_t> ChunkDecoder::lzrw_chunk(ArchiveReader& in, int32_t c, bool decode) {
  if (c < 1 || c > kLzrwBlockMax) throw EReadError("block length");
  const uint8_t* block = in.read_view(static_cast<std::size_t>(c), "block");
  if (!decode) return {};
  uint16_t produced = 0;
  if (lzrw_decode(block, static_cast<uint16_t>(c), lout_.data(), produced) != LzrwStatus::Ok)
    throw EReadError("block");
  return {lout_.data(), produced};
}

}  // namespace archive
