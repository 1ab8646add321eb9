// LzrwDecompress on blocks that the medium builder's encoder made from real files, in MB/s of
// decoded output. A plain byte loop, as the block layout reads, runs beside it as the baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "archive/format.h"
#include "archive/lzrw1kh.h"
#include "archive/lzrw_encoder.h"
#include "bench/sample_data.h"

namespace {

// Encoded blocks of one sample kind; decoded is the sum of the input piece sizes, which is what
// one full pass over the blocks decodes.
struct Blocks {
  std::vector<bench::Bytes> blocks;
  std::size_t decoded = 0;
};

// Encodes up to 16 MiB of the kind's sample once, in pieces of at most kLzrwPieceMax bytes with
// one block per piece, and caches the result; map nodes never move, so the returned reference
// stays valid after later calls for other kinds.
const Blocks& blocks_of(const std::string& kind) {
  static std::map<std::string, Blocks> cache;
  auto [it, fresh] = cache.try_emplace(kind);
  if (!fresh) return it->second;
  const bench::Bytes& data = bench::sample(kind, 16u << 20);
  archive::LzrwEncoder encoder;
  for (std::size_t at = 0; at < data.size(); at += archive::kLzrwPieceMax) {
    const std::size_t n = std::min(archive::kLzrwPieceMax, data.size() - at);
    bench::Bytes block;
    encoder.Encode(data.data() + at, n, block);
    it->second.blocks.push_back(std::move(block));
    it->second.decoded += n;
  }
  return it->second;
}

// The layout read literally, one byte at a time; the outputs are checked against it once.
uint16_t byte_loop_decode(const uint8_t* src, uint8_t* dst, uint16_t n) {
  // A first byte of 0x80 marks a block kept as is: the remaining n - 1 bytes are the output.
  if (src[0] == 0x80) {
    std::memcpy(dst, src + 1, n - 1u);
    return static_cast<uint16_t>(n - 1u);
  }
  std::size_t ip = 3, op = 0;
  // Otherwise bytes 1 and 2 hold 16 flags, read from the top bit down: 0 is a literal byte, 1 is a
  // copy or a run. A new flag word is read from the input once all 16 are used, and only while
  // input remains.
  unsigned control = unsigned{src[1]} << 8 | src[2], bits = 16;
  while (ip < n) {
    if (bits == 0) {
      control = unsigned{src[ip]} << 8 | src[ip + 1];
      ip += 2;
      bits = 16;
    }
    if (!(control & 0x8000)) {
      dst[op++] = src[ip++];
    } else {
      // The first 12 bits are the offset back into the output; 0 marks a run of src[ip + 3],
      // repeated 16 plus the next 12 bits times: 0x00 0x05 0x10 gives 0x510 + 16 = 1312.
      const std::size_t offset = std::size_t{src[ip]} << 4 | src[ip + 1] >> 4;
      if (offset == 0) {
        const std::size_t count = (std::size_t{src[ip + 1] & 15u} << 8 | src[ip + 2]) + 16;
        for (std::size_t k = 0; k < count; ++k) dst[op++] = src[ip + 3];
        ip += 4;
      } else {
        // A copy of 3 to 18 bytes: 0x01 0x23 gives offset 0x012 = 18 and length 3 + 3 = 6. Copying
        // byte by byte lets an offset shorter than the length repeat bytes just written.
        const std::size_t len = (src[ip + 1] & 15u) + 3;
        for (std::size_t k = 0; k < len; ++k, ++op) dst[op] = dst[op - offset];
        ip += 2;
      }
    }
    control = (control << 1) & 0xFFFF;
    --bits;
  }
  return static_cast<uint16_t>(op);
}

// Both decoders share this harness through the template parameter; throughput counts decoded
// bytes, and the ratio counter is compressed over decoded size.
template <uint16_t (*Decode)(const uint8_t*, uint8_t*, uint16_t)>
void run_decoder(benchmark::State& state, const std::string& kind) {
  const Blocks& b = blocks_of(kind);
  if (b.blocks.empty()) return state.SkipWithError("no sample data");
  std::vector<uint8_t> out(archive::kLzrwBlockMax);
  std::size_t compressed = 0;
  for (const auto& block : b.blocks) compressed += block.size();
  for (auto _ : state) {
    for (const auto& block : b.blocks) {
      const uint16_t n = Decode(block.data(), out.data(), static_cast<uint16_t>(block.size()));
      benchmark::DoNotOptimize(n);
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.decoded));
  state.counters["ratio"] = double(compressed) / double(b.decoded);
}

void BM_LzrwDecompress(benchmark::State& state, const char* kind) {
  run_decoder<LzrwDecompress>(state, kind);
}
void BM_LzrwByteLoop(benchmark::State& state, const char* kind) {
  run_decoder<byte_loop_decode>(state, kind);
}

// Fails the run when the fast decoder and the byte loop disagree on the sample.
void BM_LzrwAgreesWithByteLoop(benchmark::State& state) {
  const Blocks& b = blocks_of("");
  std::vector<uint8_t> fast(archive::kLzrwBlockMax), plain(archive::kLzrwBlockMax);
  for (auto _ : state) {
    for (const auto& block : b.blocks) {
      const auto n = static_cast<uint16_t>(block.size());
      const uint16_t a = LzrwDecompress(block.data(), fast.data(), n);
      const uint16_t c = byte_loop_decode(block.data(), plain.data(), n);
      if (a != c || std::memcmp(fast.data(), plain.data(), a) != 0)
        return state.SkipWithError("decoders disagree");
    }
  }
}

}  // namespace

// Only the whole sample gets the byte-loop baseline, and the agreement check runs a single
// iteration.
BENCHMARK_CAPTURE(BM_LzrwDecompress, all, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzrwDecompress, bin, "bin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzrwDecompress, lib, "lib")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzrwDecompress, text, "text")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzrwDecompress, packed, "packed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzrwByteLoop, all, "")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzrwAgreesWithByteLoop)->Iterations(1);
