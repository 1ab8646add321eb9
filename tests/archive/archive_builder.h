// Builds archive bytes field by field for the tests, and gives each test a scratch folder.
// Kept apart from the real writer on purpose: damaged archives are made here by hand.
#pragma once

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/file_io.h"
#include "archive/format.h"

namespace testing_archive {

using Bytes = std::vector<uint8_t>;

class ArchiveBuilder {
 public:
  ArchiveBuilder& i32(int32_t v) {
    uint8_t b[4];
    archive::put_i32(b, v);
    bytes_.insert(bytes_.end(), b, b + 4);
    return *this;
  }
  ArchiveBuilder& raw(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  ArchiveBuilder& raw(const Bytes& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  ArchiveBuilder& header(int32_t total, const std::string& title = "T") {
    return i32(static_cast<int32_t>(title.size())).raw(title).i32(total).i32(0);
  }
  ArchiveBuilder& text(const std::string& s) { return i32(static_cast<int32_t>(s.size())).raw(s); }
  ArchiveBuilder& file(const std::string& name, int32_t stamp) { return text(name).i32(stamp); }
  ArchiveBuilder& tag(const char* t) { return raw(std::string(t, 4)); }
  // A whole "EC2" stream of one stored chunk (none for empty data) and its end record.
  ArchiveBuilder& ec2_stored(const std::string& data) {
    tag("EC2\0");
    if (!data.empty()) stored_chunk(data);
    return i32(0);
  }
  ArchiveBuilder& stored_chunk(const std::string& data) {
    return i32(-static_cast<int32_t>(data.size())).raw(data);
  }
  // One chunk compressed by real zlib.
  ArchiveBuilder& zlib_chunk(const std::string& data) {
    const Bytes z = deflate(data);
    return i32(static_cast<int32_t>(z.size())).raw(z);
  }
  // A whole "ECS" stream of the given blocks.
  ArchiveBuilder& ecs(const std::vector<Bytes>& blocks) {
    int32_t t = 0;
    for (const auto& b : blocks) t += 4 + static_cast<int32_t>(b.size());
    tag("ECS\0").i32(t);
    for (const auto& b : blocks) i32(static_cast<int32_t>(b.size())).raw(b);
    return *this;
  }
  ArchiveBuilder& end() { return i32(0); }

  const Bytes& bytes() const { return bytes_; }

  static Bytes deflate(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes z(size);
    compress2(z.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    z.resize(size);
    return z;
  }
  // A stored LZRW1/KH block.
  static Bytes stored_block(const std::string& data) {
    Bytes b{0x80};
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }

 private:
  Bytes bytes_;
};

// A fresh folder per test, removed afterwards. Paths are handed out with "\" separators, as
// the archive code takes them.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            ("archive-test-" + std::to_string(now()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string path(const std::string& relative = "") const {
    std::string p = root_.string();
    for (auto& ch : p)
      if (ch == '/') ch = '\\';
    return relative.empty() ? p : p + "\\" + relative;
  }
  void write(const std::string& relative, const Bytes& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(archive::native_path(path(relative))).parent_path());
    std::ofstream(archive::native_path(path(relative)), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& relative, const std::string& text) const {
    write(relative, Bytes(text.begin(), text.end()));
  }
  std::string read(const std::string& relative) const { return read_path(path(relative)); }
  bool exists(const std::string& relative) const { return archive::file_exists(path(relative)); }

  static std::string read_path(const std::string& p) {
    std::ifstream in(archive::native_path(p), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  static long long now() { return static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()); }
  std::filesystem::path root_;
};

}  // namespace testing_archive
