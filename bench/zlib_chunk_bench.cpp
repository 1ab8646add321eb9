// The "EC2" chunk path: 16384-byte pieces of real files, each deflated as its own zlib stream,
// inflated the ways one could call zlib, and through the restore's own reader and decoder.
// MB/s of inflated output.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "archive/chunk_decoder.h"
#include "archive/format.h"
#include "archive/inflate.h"
#include "archive/reader.h"
#include "bench/sample_data.h"

namespace {

// Chunks that did not shrink are dropped, and inflated counts only the input of kept chunks, so
// MB/s covers exactly what is inflated.
struct Chunks {
  std::vector<bench::Bytes> chunks;  // compressed, only those that shrank (as the writer keeps)
  std::size_t inflated = 0;
};

// Deflates up to 16 MiB of the whole sample in pieces of kZlibChunkMax bytes, each as its own zlib
// stream, once per level; level indexes a ten-entry cache, so it must be 0 to 9.
const Chunks& chunks(int level) {
  static Chunks cache[10];
  Chunks& c = cache[level];
  if (!c.chunks.empty()) return c;
  const bench::Bytes& data = bench::sample("", 16u << 20);
  for (std::size_t at = 0; at < data.size(); at += archive::kZlibChunkMax) {
    const std::size_t n = std::min<std::size_t>(archive::kZlibChunkMax, data.size() - at);
    uLongf size = compressBound(n);
    bench::Bytes z(size);
    compress2(z.data(), &size, data.data() + at, n, level);
    if (size >= n) continue;
    z.resize(size);
    c.chunks.push_back(std::move(z));
    c.inflated += n;
  }
  return c;
}

// Allocators handed to zlib, to compare zeroed with unzeroed allocation; heap_malloc multiplies in
// size_t so the product cannot wrap in uInt.
voidpf heap_calloc(voidpf, uInt items, uInt size) { return std::calloc(items, size); }
voidpf heap_malloc(voidpf, uInt items, uInt size) { return std::malloc(std::size_t{items} * size); }
void heap_free(voidpf, voidpf p) { std::free(p); }

// Fresh stream per chunk, as the restore is specified: init, one inflate call, end.
template <int Flush, voidpf (*Alloc)(voidpf, uInt, uInt)>
void BM_InflateFresh(benchmark::State& state) {
  const Chunks& c = chunks(static_cast<int>(state.range(0)));
  std::vector<uint8_t> out(archive::kZlibChunkMax);
  for (auto _ : state) {
    for (const auto& z : c.chunks) {
      z_stream s;
      std::memset(&s, 0, sizeof s);
      s.zalloc = Alloc;
      s.zfree = heap_free;
      inflateInit_(&s, ZLIB_VERSION, sizeof s);
      s.next_in = const_cast<Bytef*>(z.data());
      s.avail_in = static_cast<uInt>(z.size());
      s.next_out = out.data();
      s.avail_out = static_cast<uInt>(out.size());
      // One call must finish the stream: Z_STREAM_END needs the whole chunk as input and room for
      // all its output in the kZlibChunkMax-byte buffer. Flush compares Z_NO_FLUSH with Z_FINISH.
      if (inflate(&s, Flush) != Z_STREAM_END) return state.SkipWithError("inflate");
      inflateEnd(&s);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.inflated));
}

// One stream for all chunks, reset between them.
template <int Flush>
void BM_InflateReset(benchmark::State& state) {
  const Chunks& c = chunks(static_cast<int>(state.range(0)));
  std::vector<uint8_t> out(archive::kZlibChunkMax);
  z_stream s;
  std::memset(&s, 0, sizeof s);
  // The zeroed zalloc and zfree make zlib use its own allocator; the state is allocated once here
  // and freed after the loop.
  inflateInit(&s);
  for (auto _ : state) {
    for (const auto& z : c.chunks) {
      // inflateReset keeps the allocated state and window, so for each chunk only the stream
      // header is read anew.
      inflateReset(&s);
      s.next_in = const_cast<Bytef*>(z.data());
      s.avail_in = static_cast<uInt>(z.size());
      s.next_out = out.data();
      s.avail_out = static_cast<uInt>(out.size());
      if (inflate(&s, Flush) != Z_STREAM_END) return state.SkipWithError("inflate");
      benchmark::DoNotOptimize(out.data());
    }
  }
  inflateEnd(&s);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.inflated));
}

// What the restore does: zlib in raw mode, header and Adler-32 checked by us.
void BM_InflateRaw(benchmark::State& state) {
  const Chunks& c = chunks(static_cast<int>(state.range(0)));
  std::vector<uint8_t> out(archive::kZlibChunkMax);
  for (auto _ : state) {
    for (const auto& z : c.chunks) {
      std::size_t produced = 0;
      if (archive::inflate_zlib_stream(z.data(), z.size(), out.data(), out.size(), produced) !=
          archive::InflateResult::Ok)
        return state.SkipWithError("inflate");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.inflated));
}

// Adler-32 of whole chunks: zlib's and ours.
template <bool Ours>
void BM_Adler32(benchmark::State& state) {
  const bench::Bytes& data = bench::sample("", 16u << 20);
  for (auto _ : state) {
    uint32_t sum = 0;
    // Only whole chunks are summed, each from the Adler-32 start value 1; a sample of 40000 bytes
    // gives two chunks, and the same 32768 bytes are counted as processed.
    for (std::size_t at = 0; at + archive::kZlibChunkMax <= data.size();
         at += archive::kZlibChunkMax)
      sum += Ours ? archive::adler32_update(1, data.data() + at, archive::kZlibChunkMax)
                  : static_cast<uint32_t>(adler32(1, data.data() + at, archive::kZlibChunkMax));
    // Summing the results keeps the checksums from being optimised away.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(
      state.iterations() * (data.size() / archive::kZlibChunkMax * archive::kZlibChunkMax)));
}

// The restore's own path for an "EC2" stream: buffered reader and chunk decoder over a file of
// chunk records in RAM; nothing written.
void BM_Ec2ChunkPath(benchmark::State& state) {
  const Chunks& c = chunks(static_cast<int>(state.range(0)));
  const std::string path = bench::scratch_folder("ec2-chunks") + "/chunks.bin";
  {
    // Each record is a 4-byte length from put_i32 followed by the compressed bytes, which the loop
    // below reads back with read_i32 and zlib_chunk; the block closes the stream so the file is
    // complete before it is read.
    std::ofstream f(path, std::ios::binary);
    for (const auto& z : c.chunks) {
      uint8_t len[4];
      archive::put_i32(len, static_cast<int32_t>(z.size()));
      f.write(reinterpret_cast<const char*>(len), 4);
      f.write(reinterpret_cast<const char*>(z.data()), static_cast<std::streamsize>(z.size()));
    }
  }
  archive::ChunkDecoder decoder;
  for (auto _ : state) {
    // A fresh reader per iteration starts at the file's first record; the decoder is kept across
    // iterations.
    archive::ArchiveReader in;
    in.open(path);
    for (std::size_t i = 0; i < c.chunks.size(); ++i) {
      // The length must be read before the chunk, since zlib_chunk takes it as the size of the
      // record's data.
      const auto bytes = decoder.zlib_chunk(in, in.read_i32("chunk length"));
      benchmark::DoNotOptimize(bytes.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * c.inflated));
}

}  // namespace

// Arg is the zlib level used to build the chunks, read back as state.range(0).
BENCHMARK(BM_InflateFresh<Z_NO_FLUSH, heap_calloc>)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateFresh<Z_NO_FLUSH, heap_malloc>)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateFresh<Z_FINISH, heap_calloc>)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateFresh<Z_FINISH, heap_malloc>)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateReset<Z_NO_FLUSH>)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateReset<Z_FINISH>)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateRaw)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Adler32<false>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Adler32<true>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ec2ChunkPath)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
