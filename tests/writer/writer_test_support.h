// Scratch folders, generated trees and restores through the installer's own reader, shared by
// the writer and command tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "archive/backup.h"
#include "archive/file_io.h"
#include "archive/format.h"
#include "tests/common/scratch_folder.h"
#include "tools/cabtool/commands.h"

namespace writer_test {

// "cabtool NAME ARGS..." in this process, through the dispatcher that decides the exit status.
inline int run_command(const char* name, std::vector<std::string> args) {
  args.insert(args.begin(), name);
  return cabtool::run_cabtool(args);
}

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test_common::ScratchFolder;

inline void WriteFile(const fs::path& p, const Bytes& data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

inline Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Contents that stress the chunkers: noise, periodic patterns, long runs of one byte.
inline Bytes Content(std::size_t n, int kind, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  const std::size_t period = 1 + seed % 18;
  for (std::size_t i = 0; i < n; ++i) {
    switch (kind % 4) {
      case 0: b[i] = uint8_t(rng()); break;
      case 1: b[i] = uint8_t('a' + (i % period)); break;
      case 2: b[i] = uint8_t(i / 5000); break;  // runs of 5000 equal bytes
      default: b[i] = (rng() % 8 == 0) ? uint8_t(rng()) : uint8_t(' ' + i % 64);
    }
  }
  return b;
}

inline void SetTime(const fs::path& p, std::chrono::sys_seconds t) {
  fs::last_write_time(p, fs::file_time_type::clock::from_sys(t));
}

// A tree of files around the chunk limits (16384 for "EC2", 32782/32783 for "ECS").
inline std::map<std::string, Bytes> MakeTree(const fs::path& root, uint32_t seed) {
  const std::size_t sizes[] = {0, 1, 3, 16383, 16384, 16385, 32782, 32783, 32784, 70000, 150001};
  std::map<std::string, Bytes> files;
  std::mt19937 rng(seed);
  int k = 0;
  for (std::size_t n : sizes) {
    const std::string rel = (k % 3 == 0 ? "" : (k % 3 == 1 ? "sub/" : "sub/deeper/")) +
                            std::string("file") + std::to_string(k) + ".bin";
    files[rel] = Content(n, int(rng() % 4), rng());
    WriteFile(root / rel, files[rel]);
    ++k;
  }
  return files;
}

// Restores an archive as "cabtool extract" would: full paths below folder, every volume OK.
inline bool Restore(const std::string& archive_path, const std::string& folder, bool full_path) {
  TBackupFile backup;
  backup.RestoreFullPath = full_path;
  backup.MessageDialog = [](const std::string&, archive::MessageKind, archive::MessageButtons) {
    return archive::MessageResult::Ok;
  };
  return backup.Restore(archive_path, folder);
}

}  // namespace writer_test
