// The medium builder's output read back by the installer's restore: arbitrary file contents,
// written with either stream kind, any level, with or without volumes, come back byte for byte
// with their date-time. The LZRW1/KH encoder is also held directly against the checked decoder.
//   byte 0   bit 0 "ECS" instead of "EC2", bits 1-4 level (mod 10), bit 5 a "FILE:LIST" entry
//   byte 1   below 128: one volume; else volumes of the least size plus (byte-128)*97 bytes
//   rest     the data; a first "||" splits it into two files
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive/file_io.h"
#include "archive/format.h"
#include "archive/lzrw1kh.h"
#include "archive/lzrw_encoder.h"
#include "archive/writer.h"
#include "tests/fuzz/fixtures.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/path_guard.h"
#include "tests/fuzz/restore_harness.h"

namespace fs = std::filesystem;

namespace {

// Per-process work folder: the input files go to "in", the written archive to "cab" and the
// restore to "out", all under it.
fs::path g_dir;

using fuzz::check;

// Encodes at most kLzrwPieceMax bytes of the data as one block and demands that lzrw_decode gives
// back exactly those bytes. A block may grow at most to the stored form, one flag byte plus the n
// bytes, so n + 1.
void encoder_round_trip(std::string_view data) {
  // Kept across inputs. The output buffer is sized to kLzrwBlockMax, so no decode can need more
  // room.
  static archive::LzrwEncoder encoder;
  static std::vector<uint8_t> block, out(archive::kLzrwBlockMax);
  const std::size_t n = std::min(data.size(), archive::kLzrwPieceMax);
  encoder.Encode(reinterpret_cast<const uint8_t*>(data.data()), n, block);
  check(!block.empty() && block.size() <= n + 1, "encoded block longer than the stored form");
  uint16_t produced = 0;
  const auto status =
      archive::lzrw_decode(block.data(), uint16_t(block.size()), out.data(), produced);
  check(status == archive::LzrwStatus::Ok, "the decoder refuses an encoded block");
  // memcmp is skipped for n == 0, where data.data() of an empty view need not point anywhere.
  check(produced == n && (n == 0 || std::memcmp(out.data(), data.data(), n) == 0),
        "an encoded block decodes to other bytes");
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The random suffix keeps two fuzzing processes from sharing one folder.
  g_dir = fs::temp_directory_path() / ("setup-fuzz-rt-" + std::to_string(std::random_device{}()));
  fs::create_directories(g_dir);
  check(chdir(g_dir.c_str()) == 0, "cannot enter the work folder");
  // Only paths under the work folder may be written once a fuzz_guard::Armed is in scope.
  fuzz_guard::allow_writes_under(g_dir.string());
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_dir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The two option bytes must be present; everything after them is data.
  if (size < 2) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  encoder_round_trip(rest);

  archive::WriterOptions options;
  options.method = (data[0] & 1) ? archive::Method::Lzrw : archive::Method::Zlib;
  // Bits 1-4 give 0..15, folded into 0..9; byte 0x1E gives (0x1E >> 1) & 15 = 15, so level 5.
  options.level = ((data[0] >> 1) & 15) % 10;
  options.file_list = (data[0] & 0x20) != 0;
  // Byte 130 gives volumes of min_volume_size + 2 * 97 = min + 194 bytes. Below 128 volume_size
  // stays at its default.
  if (data[1] >= 128)
    options.volume_size = archive::min_volume_size(options.method) + (data[1] - 128) * 97;

  // Without "||", substr(0, npos) takes all of rest and the second file is empty.
  const auto cut = rest.find("||");
  const std::string contents[2] = {
      std::string(rest.substr(0, cut)),
      cut == std::string_view::npos ? "" : std::string(rest.substr(cut + 2))};
  std::error_code ec;
  // Cleared on every input so that files of an earlier input cannot meet this one's restore.
  fs::remove_all(g_dir / "in", ec);
  fs::remove_all(g_dir / "cab", ec);
  fs::create_directories(g_dir / "in");
  fs::create_directories(g_dir / "cab");
  std::vector<archive::SourceFile> files;
  for (int i = 0; i < 2; ++i) {
    const fs::path p = g_dir / "in" / ("F" + std::to_string(i) + ".DAT");
    std::ofstream(p, std::ios::binary)
        .write(contents[i].data(), std::streamsize(contents[i].size()));
    // The two files get date-times kWorkedTime and kWorkedTime + 2, so a swap of the two files'
    // times is caught too.
    files.push_back({"C:\\SUB\\F" + std::to_string(i) + ".DAT", p.string(), contents[i].size(),
                     fuzz::kWorkedTime + i * 2});
  }

  // Armed for both the writing and the restore, so either one writing outside g_dir is refused.
  fuzz_guard::Armed armed;
  const auto volumes =
      archive::write_archive((g_dir / "cab" / "setup.cab").string(), files, options);
  // The size bound is checked only when volumes were asked for.
  for (const auto& v : volumes)
    if (options.volume_size > 0)
      check(int64_t(fs::file_size(v)) <= options.volume_size, "a volume above its size");
  fuzz::RestoreSettings settings;
  // One OK answer per volume beyond the first; a one-volume archive gets 0.
  settings.ok_answers = int(volumes.size()) - 1;
  const fs::path out = g_dir / "out";
  // The old output goes first, so a file left from an earlier input cannot pass the comparison.
  fs::remove_all(out, ec);
  const auto o = fuzz::run_restore((g_dir / "cab" / "setup.cab").string(), out.string(), settings);
  check(o.kind == fuzz::RestoreOutcome::Result && o.result,
        "the restore of a written archive failed");
  // With n volumes exactly n - 1 prompts must come, none more.
  check(o.prompts == settings.ok_answers, "one volume prompt per further volume");
  for (int i = 0; i < 2; ++i) {
    const fs::path p = out / ("F" + std::to_string(i) + ".DAT");
    check(read_all(p) == contents[i], "restored contents differ");
    check(archive::file_dos_time(p.string()) == fuzz::kWorkedTime + i * 2,
          "restored date-time differs");
  }
  return 0;
}
