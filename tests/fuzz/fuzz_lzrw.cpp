// LzrwDecompress and its checked form on arbitrary blocks of 1..32783 bytes: never outside the
// block or the 32783-byte output, and on every well-formed block exactly the bytes the block
// layout gives (held against an independent slow decoder).
#include <cstdint>
#include <cstring>
#include <memory>

#include "archive/lzrw1kh.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/lzrw_reference.h"

namespace {

using fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > std::size_t(archive::kLzrwBlockMax)) return 0;
  const auto n = static_cast<uint16_t>(size);
  // Exactly sized heap buffers, so that one byte too far is an ASan report.
  std::unique_ptr<uint8_t[]> block(new uint8_t[size]);
  std::memcpy(block.get(), data, size);
  std::unique_ptr<uint8_t[]> out1(new uint8_t[archive::kLzrwBlockMax]);
  std::unique_ptr<uint8_t[]> out2(new uint8_t[archive::kLzrwBlockMax]);

  const uint16_t plain = LzrwDecompress(block.get(), out1.get(), n);
  uint16_t produced = 0;
  const archive::LzrwStatus status = archive::lzrw_decode(block.get(), n, out2.get(), produced);
  check(plain <= archive::kLzrwBlockMax && produced <= archive::kLzrwBlockMax,
        "result beyond 32783");
  check(plain == produced, "LzrwDecompress and lzrw_decode disagree on the size");
  check(std::memcmp(out1.get(), out2.get(), produced) == 0, "the two entry points disagree");
  check(std::memcmp(block.get(), data, size) == 0, "the block was changed");

  const fuzz::ReferenceResult ref = fuzz::reference_lzrw(data, size);
  const bool ok = status == archive::LzrwStatus::Ok;
  if (ref.status == fuzz::ReferenceResult::Ok) {
    check(ok, "a well-formed block was reported as damaged");
  } else if (ref.status == fuzz::ReferenceResult::Bad) {
    check(!ok, "a malformed block was reported as sound");
  }
  if (ok && ref.status != fuzz::ReferenceResult::Bad) {
    check(ref.out.size() == produced, "decoded size differs from the block layout");
    check(produced == 0 || std::memcmp(ref.out.data(), out2.get(), produced) == 0,
          "decoded bytes differ");
  }
  return 0;
}
