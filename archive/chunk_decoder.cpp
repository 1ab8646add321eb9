#include "archive/chunk_decoder.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "archive/format.h"
#include "archive/lzrw1kh.h"
#include "archive/zlib_errors.h"

namespace archive {

namespace {

voidpf heap_alloc(voidpf, uInt items, uInt size) { return std::calloc(items, size); }
void heap_free(voidpf, voidpf p) { std::free(p); }

// Ends the inflate stream on every way out.
struct InflateStream {
  z_stream zs;
  bool live = false;
  ~InflateStream() {
    if (live) inflateEnd(&zs);
  }
};

}  // namespace

ChunkDecoder::ChunkDecoder()
    : zout_(kZlibChunkMax), lout_(kLzrwBlockMax) {}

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
  InflateStream s;
  std::memset(&s.zs, 0, sizeof s.zs);
  s.zs.zalloc = heap_alloc;
  s.zs.zfree = heap_free;
  if (inflateInit_(&s.zs, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))) < 0)
    throw EDecompressionError(kCompressionErrorText);
  s.live = true;
  s.zs.next_in = const_cast<Bytef*>(bytes);
  s.zs.avail_in = static_cast<uInt>(size);
  s.zs.next_out = zout_.data();
  s.zs.avail_out = static_cast<uInt>(zout_.size());
  // One call without flushing. Only a stream that ends inside the chunk counts: a stream cut
  // short, or one whose output does not fit the buffer, would otherwise pass as a short file.
  if (inflate(&s.zs, Z_NO_FLUSH) != Z_STREAM_END) throw ECompressionError(kCompressionErrorText);
  return s.zs.total_out;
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
