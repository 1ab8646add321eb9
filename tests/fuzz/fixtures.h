// The small archives every fuzz seed set, damage sweep and regression fixture starts from, built
// byte by byte with the tests' one archive builder.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "archive/format.h"
#include "tests/common/archive_builder.h"

namespace fuzz {

using test_common::ArchiveBuilder;
using test_common::Bytes;

// The thirteen-byte compressed block that decodes to "abcabcabc", twenty 'X' and '!'.
inline Bytes worked_lzrw_block() {
  return {0x40, 0x18, 0x00, 0x61, 0x62, 0x63, 0x00, 0x33, 0x00, 0x00, 0x04, 0x58, 0x21};
}
inline std::string worked_lzrw_text() { return "abcabcabc" + std::string(20, 'X') + "!"; }

// 1998-03-15 12:30:00, the date-time of the worked one-file archive.
constexpr int32_t kWorkedTime = 0x246F63C0;

struct FixtureFile {
  std::string name;  // the file-name part: where the restore puts it (RestoreFullPath False)
  std::string contents;
  int volume;       // the volume in which its data stream ends (1 or 2)
  std::size_t end;  // offset just after its data stream in that volume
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
    a.file("C:\\A.TXT", kWorkedTime).ec2({"abc"}, false);
    out.push_back({"worked_ec2_stored", {}, {}, h, {{"A.TXT", "abc", 1, a.size()}}});
    a.end();
    out.back().volume1 = a.bytes();
  }
  {
    const std::string big(20000, 'q'), text = "hello, hello, hello";
    ArchiveBuilder a;
    a.header("Two files", int32_t(big.size() + text.size()));
    Fixture f{"ec2_deflated", {}, {}, a.size(), {}};
    a.file("C:\\DIR\\ONE.DAT", kWorkedTime).ec2({text}, true);
    f.files.push_back({"ONE.DAT", text, 1, a.size()});
    a.file("C:\\DIR\\SUB\\TWO.DAT", kWorkedTime)
        .ec2({big.substr(0, 16384), big.substr(16384)}, true);
    f.files.push_back({"TWO.DAT", big, 1, a.size()});
    f.volume1 = a.end().bytes();
    out.push_back(f);
  }
  {
    ArchiveBuilder a;
    a.header("", 32);
    Fixture f{"ecs_list_slot", {}, {}, a.size(), {}};
    a.i32(-1);
    a.file("C:\\W.TXT", kWorkedTime).ecs({worked_lzrw_block(), ArchiveBuilder::stored_block("Hi")});
    f.files.push_back({"W.TXT", worked_lzrw_text() + "Hi", 1, a.size()});
    a.file("FILE:LIST", kWorkedTime).ec2({"C:\\W.TXT"}, false);
    a.file("C:\\EMPTY.TXT", kWorkedTime).ecs({});
    f.files.push_back({"EMPTY.TXT", "", 1, a.size()});
    f.volume1 = a.end().bytes();
    out.push_back(f);
  }
  {
    ArchiveBuilder v1, v2;
    v1.header("Spanned", 12);
    Fixture f{"two_volumes", {}, {}, v1.size(), {}};
    v1.file("C:\\FIRST.TXT", kWorkedTime).ec2({"first"}, false);
    f.files.push_back({"FIRST.TXT", "first", 1, v1.size()});
    v1.file("C:\\SPLIT.TXT", kWorkedTime).ec2({"spl"}, false).marker("NEXT:DISK002");
    v2.ecs({ArchiveBuilder::stored_block("it")});
    f.files.push_back({"SPLIT.TXT", "split", 2, v2.size()});
    v2.file("C:\\LAST.TXT", kWorkedTime).ec2({"ok"}, true);
    f.files.push_back({"LAST.TXT", "ok", 2, v2.size()});
    f.volume1 = v1.bytes();
    f.volume2 = v2.end().bytes();
    out.push_back(f);
  }
  return out;
}

}  // namespace fuzz
