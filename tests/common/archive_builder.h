// Builds archive bytes field by field for the tests, the fuzz seeds and the damage sweeps.
// Kept apart from the real writer on purpose: damaged archives are made here by hand. The
// layout's constants come from archive/format.h.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/format.h"

namespace test_common {

using Bytes = std::vector<uint8_t>;

class ArchiveBuilder {
 public:
  ArchiveBuilder& i32(int32_t v) {
    uint8_t b[archive::kNumberSize];
    archive::put_i32(b, v);
    bytes_.insert(bytes_.end(), b, b + archive::kNumberSize);
    return *this;
  }
  ArchiveBuilder& raw(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  ArchiveBuilder& raw(const Bytes& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
  }
  ArchiveBuilder& text(std::string_view s) { return i32(static_cast<int32_t>(s.size())).raw(s); }

  // The fields in the order they are stored: title, total size, reserved value.
  ArchiveBuilder& header(std::string_view title, int32_t total, int32_t reserved = 0) {
    return text(title).i32(total).i32(reserved);
  }
  // A file entry's name and date-time; its data stream follows.
  ArchiveBuilder& file(std::string_view name, int32_t dos_time) { return text(name).i32(dos_time); }
  ArchiveBuilder& marker(std::string_view name) { return text(name); }
  ArchiveBuilder& end() { return i32(archive::kEndEntry); }
  // Four bytes as given, e.g. tag("EC2\0").
  ArchiveBuilder& tag(const char* t) { return raw(std::string_view(t, archive::kTagSize)); }

  // A whole "EC2" stream of one stored chunk (none for empty data) and its end record.
  ArchiveBuilder& ec2_stored(std::string_view data) {
    tag(archive::kTagZlib);
    if (!data.empty()) stored_chunk(data);
    return i32(archive::kEndRecord);
  }
  // A whole "EC2" stream: each piece stored or deflated by real zlib, then the end record.
  ArchiveBuilder& ec2(const std::vector<std::string>& pieces, bool deflated) {
    tag(archive::kTagZlib);
    for (const auto& p : pieces) deflated ? zlib_chunk(p) : stored_chunk(p);
    return i32(archive::kEndRecord);
  }
  ArchiveBuilder& stored_chunk(std::string_view data) {
    return i32(-static_cast<int32_t>(data.size())).raw(data);
  }
  // One chunk compressed by real zlib.
  ArchiveBuilder& zlib_chunk(std::string_view data) {
    const Bytes z = deflate(data);
    return i32(static_cast<int32_t>(z.size())).raw(z);
  }
  // A whole "ECS" stream of the given blocks, its length computed from them.
  ArchiveBuilder& ecs(const std::vector<Bytes>& blocks) {
    int32_t total = 0;
    for (const auto& b : blocks) total += static_cast<int32_t>(archive::kNumberSize + b.size());
    tag(archive::kTagLzrw).i32(total);
    for (const auto& b : blocks) i32(static_cast<int32_t>(b.size())).raw(b);
    return *this;
  }

  const Bytes& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

  static Bytes deflate(std::string_view data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes z(size);
    compress2(z.data(), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    z.resize(size);
    return z;
  }
  // A stored LZRW1/KH block.
  static Bytes stored_block(std::string_view data) {
    Bytes b{0x80};
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }

 private:
  Bytes bytes_;
};

}  // namespace test_common
