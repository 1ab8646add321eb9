// A whole Restore of an archive of real files into a RAM folder, for both stream kinds, in MB/s
// of restored file bytes; and the peak memory of a restore, measured in a child process so that
// nothing the benchmarks themselves hold is counted.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/backup.h"
#include "archive/writer.h"
#include "bench/sample_data.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kArchiveBytes = 96u << 20;

struct Archive {
  std::string path;
  uint64_t bytes = 0;
};

// Stored names keep the corpus's folders below "C:\", as the medium builder writes them.
const Archive& archive_of(archive::Method method, int level) {
  static std::map<std::pair<int, int>, Archive> cache;
  auto [it, fresh] = cache.try_emplace({int(method), level});
  if (!fresh) return it->second;
  const auto files = bench::sample_files("", kArchiveBytes);
  const std::string root = bench::corpus_folder().empty() ? "/" : bench::corpus_folder();
  std::vector<archive::SourceFile> sources;
  for (const auto& f : files) {
    std::string rel = fs::path(f).lexically_relative(root).string();
    for (char& ch : rel)
      if (ch == '/') ch = '\\';
    const auto size = fs::file_size(f);
    sources.push_back({"C:\\" + rel, f, size, 0x50CF6400});
    it->second.bytes += size;
  }
  archive::WriterOptions options;
  options.method = method;
  options.level = level;
  it->second.path = bench::scratch_folder("archive-" + std::to_string(int(method)) + "-" +
                                          std::to_string(level)) +
                    "/setup.cab";
  archive::write_archive(it->second.path, sources, options);
  return it->second;
}

bool restore_once(const std::string& archive_path, const std::string& folder) {
  TBackupFile backup;
  backup.RestoreFullPath = true;
  int events = 0;
  backup.OnProgress = [&](TBackupFile&, std::string, TPercentage, bool&) { ++events; };
  backup.ProcessMessages = [] {};
  return backup.Restore(archive_path, folder);
}

void BM_Restore(benchmark::State& state, archive::Method method, int level) {
  const Archive& a = archive_of(method, level);
  const std::string out = bench::scratch_folder("restore-out");
  for (auto _ : state) {
    if (!restore_once(a.path, out)) return state.SkipWithError("restore failed");
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * a.bytes));
  state.counters["archive_MB"] = double(fs::file_size(a.path)) / 1e6;
}

// Peak resident memory of a process that does nothing but one restore, against the archive's
// size: the restore's buffers are fixed, so the peak must not follow the archive. The child
// reports its own high-water mark (VmHWM): the rusage of a spawned child would also count the
// pages of this process, whose memory the child shares until it runs the program anew.
void BM_RestorePeakMemory(benchmark::State& state, archive::Method method) {
  const Archive& a = archive_of(method, 1);
  const std::string out = bench::scratch_folder("restore-peak");
  for (auto _ : state) {
    std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string report = out + ".peak";
    std::vector<std::string> args = {self, "--restore-once", a.path, out, report};
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      return state.SkipWithError("spawn");
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      return state.SkipWithError("restore failed");
    std::ifstream peak(report);
    double kb = 0;
    peak >> kb;
    state.counters["peak_rss_KB"] = kb;
    fs::remove_all(out);
  }
  state.counters["archive_MB"] = double(fs::file_size(a.path)) / 1e6;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Restore, ec2_level1, archive::Method::Zlib, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_Restore, ec2_level6, archive::Method::Zlib, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_Restore, ecs, archive::Method::Lzrw, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3);
BENCHMARK_CAPTURE(BM_RestorePeakMemory, ec2, archive::Method::Zlib)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_RestorePeakMemory, ecs, archive::Method::Lzrw)->Iterations(1)->UseRealTime();

// "--restore-once ARCHIVE DIR REPORT" is the child of the peak-memory benchmark: it restores,
// then writes its VmHWM (kB) into REPORT.
int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--restore-once") == 0) {
    if (!restore_once(argv[2], argv[3])) return 1;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) std::ofstream(argv[4]) << std::stol(line.substr(6));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
