// Decoder for one whole zlib stream held in memory: the restore's "EC2" chunks.
//
// zlib's inflate spends much of a 16 KB chunk on setting up (a fresh state, its window, a
// 9-bit table per block) and reads its input a byte at a time; this decoder works on the whole
// chunk at once with wider tables and word-sized reads and copies. It accepts exactly the
// streams zlib accepts when it is given the whole chunk and an output buffer of `capacity`
// bytes and has to reach the stream's end: the same header rules (method 8, window up to
// 32 KB, no preset dictionary), the same code checks (no over-subscribed or incomplete codes
// beyond the single-code case, no missing end-of-block code, no repeat without a length to
// repeat), no distance reaching before the start of the output, the Adler-32 trailer checked.
// Bytes after the trailer are ignored, as zlib leaves them unread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace archive {

class Inflater {
 public:
  // The output buffer must have this many writable bytes beyond `capacity`: copies run in words.
  static constexpr std::size_t kSlack = 16;

  Inflater();
  ~Inflater();
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Decodes the stream in in[0, size) into out; true with `produced` set when the stream is
  // whole and valid and its output fits `capacity`. Bytes of out past `produced` (up to
  // capacity + kSlack) may have been written either way.
  bool inflate(const uint8_t* in, std::size_t size, uint8_t* out, std::size_t capacity,
               std::size_t& produced);

 private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};

// Adler-32 of n bytes, continuing from `adler` (1 for a fresh sum): 16 bytes a step with SSE2,
// else adler32_portable, the form the i686 build uses.
uint32_t adler32_update(uint32_t adler, const uint8_t* p, std::size_t n);
uint32_t adler32_portable(uint32_t adler, const uint8_t* p, std::size_t n);

}  // namespace archive
