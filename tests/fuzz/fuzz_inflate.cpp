// The chunk inflation (zlib raw, our header and Adler-32 checks) against zlib's handling of the
// whole stream on arbitrary chunks: the same verdict (a whole stream that fits 16384 bytes, or
// not), the same bytes, and nothing touched outside the buffers.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "archive/format.h"
#include "archive/inflate.h"
#include "tests/fuzz/check.h"

namespace {

using fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > std::size_t(archive::kZlibChunkMax)) return 0;
  constexpr std::size_t kCap = archive::kZlibChunkMax;
  // Exactly sized heap buffers, so that one byte too far is an ASan report.
  std::unique_ptr<uint8_t[]> in(new uint8_t[size]);
  std::memcpy(in.get(), data, size);
  std::unique_ptr<uint8_t[]> ours(new uint8_t[kCap]);
  std::unique_ptr<uint8_t[]> theirs(new uint8_t[kCap]);

  std::size_t produced = 0;
  const bool ok = archive::inflate_zlib_stream(in.get(), size, ours.get(), kCap, produced) ==
                  archive::InflateResult::Ok;

  z_stream s{};
  check(inflateInit(&s) == Z_OK, "inflateInit");
  s.next_in = in.get();
  s.avail_in = static_cast<uInt>(size);
  s.next_out = theirs.get();
  s.avail_out = static_cast<uInt>(kCap);
  const bool zlib_ok = inflate(&s, Z_NO_FLUSH) == Z_STREAM_END;
  const std::size_t zlib_produced = s.total_out;
  inflateEnd(&s);

  check(ok == zlib_ok, ok ? "accepted what zlib refuses" : "refused what zlib accepts");
  if (ok) {
    check(produced == zlib_produced, "output length differs");
    check(std::memcmp(ours.get(), theirs.get(), produced) == 0, "output differs");
  }
  return 0;
}
