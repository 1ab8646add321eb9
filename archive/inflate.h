// One whole zlib stream (RFC 1950) held in memory: the restore's "EC2" chunks.
//
// zlib inflates the deflate data in raw mode; the two-byte header and the Adler-32 trailer are
// checked here, by the same rules zlib applies, because zlib's own Adler-32 cost about a
// twentieth of a restore. The result is exactly zlib's: a stream is accepted when zlib, given
// the whole chunk and a buffer of `capacity` bytes, would reach the stream's end; bytes after
// the trailer are ignored, as zlib leaves them unread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

enum class InflateResult { Ok, BadStream, NoMemory };

// Inflates in[0, size) into out[0, capacity); `produced` is set on Ok. NoMemory: zlib could
// not set up its stream.
InflateResult inflate_zlib_stream(const uint8_t* in, std::size_t size, uint8_t* out,
                                  std::size_t capacity, std::size_t& produced);

// Adler-32 of n bytes, continuing from `adler` (1 for a fresh sum): 16 bytes a step with SSE2,
// else adler32_portable, the form the i686 build uses.
uint32_t adler32_update(uint32_t adler, const uint8_t* p, std::size_t n);
uint32_t adler32_portable(uint32_t adler, const uint8_t* p, std::size_t n);

}  // namespace archive
