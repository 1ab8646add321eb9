/*
 * Picks real files for the benchmarks and reads them into byte buffers. corpus_folder chooses the
 * source: the environment variable, then a corpus folder in RAM, else the system folders that
 * roots_of names. sample_files walks each root recursively in sorted order and takes files up to a
 * byte limit. sample concatenates their contents and caches the result per kind and limit, and
 * scratch_folder hands out an emptied folder under /dev/shm or the temp folder.
 */
#include "bench/sample_data.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace bench {

namespace {

// The percent of the byte limit each corpus subfolder gets for the kind ""; the shares add up to
// 100.
const std::pair<const char*, std::size_t> kShares[] = {
    {"bin", 22}, {"lib", 26}, {"text", 24}, {"packed", 20}, {"fonts", 8}};

std::vector<std::string> roots_of(const std::string& kind) {
  const std::string corpus = corpus_folder();
  if (!corpus.empty()) return {kind.empty() ? corpus : corpus + "/" + kind};
  if (kind == "bin") return {"/usr/bin"};
  if (kind == "lib") return {"/usr/lib/x86_64-linux-gnu"};
  if (kind == "text") return {"/usr/include"};
  if (kind == "packed") return {"/usr/share/doc"};
  if (kind == "fonts") return {"/usr/share/fonts"};
  // Without a corpus, the kind "" takes these four system folders in this order and leaves the
  // fonts out.
  return {"/usr/include", "/usr/bin", "/usr/lib/x86_64-linux-gnu", "/usr/share/doc"};
}

std::vector<fs::path> files_under(const std::string& root) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
       end;
       !ec && it != end; it.increment(ec)) {
    // Errors and folders without permission end or skip the walk instead of throwing, and symlinks
    // are left out. Sorting makes the pick the same on every run.
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::string corpus_folder() {
  if (const char* env = std::getenv("BENCH_CORPUS"); env && *env) return env;
  std::error_code ec;
  return fs::is_directory("/dev/shm/bench-corpus", ec) ? "/dev/shm/bench-corpus" : "";
}

std::vector<std::string> sample_files(const std::string& kind, std::size_t max_bytes) {
  if (kind.empty() && !corpus_folder().empty()) {
    // The whole corpus in the shares that corpus.sh gives each kind, not its first folder.
    std::vector<std::string> picked;
    for (const auto& [k, share] : kShares) {
      // With a 16 MiB limit, "bin" may take 16777216 * 22 / 100 = 3690987 bytes.
      const auto part = sample_files(k, max_bytes * share / 100);
      picked.insert(picked.end(), part.begin(), part.end());
    }
    return picked;
  }
  std::vector<std::string> picked;
  std::size_t total = 0;
  for (const auto& root : roots_of(kind)) {
    for (const auto& f : files_under(root)) {
      std::error_code ec;
      const auto size = fs::file_size(f, ec);
      // A file that would pass the limit is skipped, but smaller files later in the walk can still
      // fill the rest.
      if (ec || size == 0 || total + size > max_bytes) continue;
      picked.push_back(f.string());
      total += size;
    }
  }
  return picked;
}

const Bytes& sample(const std::string& kind, std::size_t max_bytes) {
  static std::map<std::pair<std::string, std::size_t>, Bytes> cache;
  auto [it, fresh] = cache.try_emplace({kind, max_bytes});
  if (!fresh) return it->second;
  for (const auto& f : sample_files(kind, max_bytes)) {
    std::ifstream in(f, std::ios::binary);
    it->second.insert(it->second.end(), std::istreambuf_iterator<char>(in), {});
  }
  return it->second;
}

std::string scratch_folder(const std::string& name) {
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path();
  const fs::path dir = base / ("bench-" + name);
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  return dir.string();
}

}  // namespace bench
