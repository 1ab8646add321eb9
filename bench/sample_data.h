// Realistic input for the benchmarks: bytes of real files, never generated patterns, because
// the decoders' speed depends on the mix of literals, copies and runs in real data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

using Bytes = std::vector<uint8_t>;

// The corpus folder: $BENCH_CORPUS when set, else /dev/shm/bench-corpus when bench/corpus.sh
// made it, else empty (then the samples come from system folders).
std::string corpus_folder();

// Up to max_bytes of the files under the corpus folder's subfolder `kind` ("bin", "lib",
// "text", "packed", "fonts"; "" for all of it), read in sorted path order. Without a corpus the
// kinds map to system folders. Cached per kind.
const Bytes& sample(const std::string& kind, std::size_t max_bytes = 24u << 20);

// The same data as the list of files it came from, for building archives.
std::vector<std::string> sample_files(const std::string& kind, std::size_t max_bytes);

// A scratch folder in RAM (/dev/shm when present), made empty.
std::string scratch_folder(const std::string& name);

}  // namespace bench
