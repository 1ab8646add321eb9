// Small archives built byte by byte for the fuzz seeds, the damage sweeps and the regression
// fixtures. Constants come from archive/format.h; nothing here knows more than a reader must.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/format.h"

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// The thirteen-byte compressed block that decodes to "abcabcabc", twenty 'X' and '!'.
inline Bytes worked_lzrw_block() {
  return {0x40, 0x18, 0x00, 0x61, 0x62, 0x63, 0x00, 0x33, 0x00, 0x00, 0x04, 0x58, 0x21};
}
inline std::string worked_lzrw_text() { return "abcabcabc" + std::string(20, 'X') + "!"; }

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
  ArchiveBuilder& text(std::string_view s) { return i32(int32_t(s.size())).raw(s); }

  ArchiveBuilder& header(std::string_view title, int32_t total, int32_t reserved = 0) {
    return text(title).i32(total).i32(reserved);
  }
  // An entry's name and date-time; its data stream follows.
  ArchiveBuilder& entry(std::string_view name, int32_t dos_time) { return text(name).i32(dos_time); }
  ArchiveBuilder& marker(std::string_view name) { return text(name); }
  ArchiveBuilder& end() { return i32(archive::kEndEntry); }

  // "EC2" stream: each piece stored (negative length) or deflated by real zlib.
  ArchiveBuilder& ec2(const std::vector<std::string>& pieces, bool deflate) {
    raw(std::string_view(archive::kTagZlib, archive::kTagSize));
    for (const auto& p : pieces) {
      if (deflate) {
        Bytes z(compressBound(uLong(p.size())));
        uLongf len = uLongf(z.size());
        compress2(z.data(), &len, reinterpret_cast<const Bytes::value_type*>(p.data()),
                  uLong(p.size()), 9);
        z.resize(len);
        i32(int32_t(len)).raw(z);
      } else {
        i32(-int32_t(p.size())).raw(p);
      }
    }
    return i32(archive::kEndRecord);
  }
  // "ECS" stream of the given blocks, T computed from them.
  ArchiveBuilder& ecs(const std::vector<Bytes>& blocks) {
    raw(std::string_view(archive::kTagLzrw, archive::kTagSize));
    int32_t total = 0;
    for (const auto& b : blocks) total += int32_t(archive::kNumberSize + b.size());
    i32(total);
    for (const auto& b : blocks) i32(int32_t(b.size())).raw(b);
    return *this;
  }
  static Bytes stored_block(std::string_view data) {
    Bytes b{0x80};
    b.insert(b.end(), data.begin(), data.end());
    return b;
  }

  const Bytes& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }

 private:
  Bytes bytes_;
};

// 1998-03-15 12:30:00, the date-time of the worked one-file archive.
constexpr int32_t kWorkedTime = 0x246F63C0;

struct FixtureFile {
  std::string name;      // the file-name part: where the restore puts it (RestoreFullPath False)
  std::string contents;
  int volume;            // the volume in which its data stream ends (1 or 2)
  std::size_t end;       // offset just after its data stream in that volume
};

// A fixture archive and what restoring it with rmAll and RestoreFullPath False gives.
struct Fixture {
  std::string name;
  Bytes volume1;
  Bytes volume2;  // empty when the archive has one volume
  std::size_t header_size = 0;
  std::vector<FixtureFile> files;  // in archive order
};

inline void PrintTo(const Fixture& f, std::ostream* os) { *os << f.name; }

// The small archives every sweep and seed set starts from.
inline std::vector<Fixture> fixtures() {
  std::vector<Fixture> out;
  {
    ArchiveBuilder a;
    a.header("T", 3);
    const std::size_t h = a.size();
    a.entry("C:\\A.TXT", kWorkedTime).ec2({"abc"}, false);
    out.push_back({"worked_ec2_stored", {}, {}, h, {{"A.TXT", "abc", 1, a.size()}}});
    a.end();
    out.back().volume1 = a.bytes();
  }
  {
    const std::string big(20000, 'q'), text = "hello, hello, hello";
    ArchiveBuilder a;
    a.header("Two files", int32_t(big.size() + text.size()));
    Fixture f{"ec2_deflated", {}, {}, a.size(), {}};
    a.entry("C:\\DIR\\ONE.DAT", kWorkedTime).ec2({text}, true);
    f.files.push_back({"ONE.DAT", text, 1, a.size()});
    a.entry("C:\\DIR\\SUB\\TWO.DAT", kWorkedTime).ec2({big.substr(0, 16384), big.substr(16384)}, true);
    f.files.push_back({"TWO.DAT", big, 1, a.size()});
    f.volume1 = a.end().bytes();
    out.push_back(f);
  }
  {
    ArchiveBuilder a;
    a.header("", 32);
    Fixture f{"ecs_list_slot", {}, {}, a.size(), {}};
    a.i32(-1);
    a.entry("C:\\W.TXT", kWorkedTime).ecs({worked_lzrw_block(), ArchiveBuilder::stored_block("Hi")});
    f.files.push_back({"W.TXT", worked_lzrw_text() + "Hi", 1, a.size()});
    a.entry("FILE:LIST", kWorkedTime).ec2({"C:\\W.TXT"}, false);
    a.entry("C:\\EMPTY.TXT", kWorkedTime).ecs({});
    f.files.push_back({"EMPTY.TXT", "", 1, a.size()});
    f.volume1 = a.end().bytes();
    out.push_back(f);
  }
  {
    ArchiveBuilder v1, v2;
    v1.header("Spanned", 12);
    Fixture f{"two_volumes", {}, {}, v1.size(), {}};
    v1.entry("C:\\FIRST.TXT", kWorkedTime).ec2({"first"}, false);
    f.files.push_back({"FIRST.TXT", "first", 1, v1.size()});
    v1.entry("C:\\SPLIT.TXT", kWorkedTime).ec2({"spl"}, false).marker("NEXT:DISK002");
    v2.ecs({ArchiveBuilder::stored_block("it")});
    f.files.push_back({"SPLIT.TXT", "split", 2, v2.size()});
    v2.entry("C:\\LAST.TXT", kWorkedTime).ec2({"ok"}, true);
    f.files.push_back({"LAST.TXT", "ok", 2, v2.size()});
    f.volume1 = v1.bytes();
    f.volume2 = v2.end().bytes();
    out.push_back(f);
  }
  return out;
}

}  // namespace fuzz
