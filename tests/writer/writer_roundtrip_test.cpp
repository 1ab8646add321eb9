// Archives written by the builder must restore through the installer's own TBackupFile to the
// very bytes and date-times they were made from: both stream kinds, chunk-limit sizes, and
// volumes of several sizes (split points, continuation streams, markers).
#include <gtest/gtest.h>

#include "archive/writer.h"
#include "tools/cabtool/commands.h"
#include "writer_test_support.h"

namespace {

using namespace writer_test;

// Matches by stem, so "t.cab" and its volumes "t.002", "t.003"… all qualify. After sorting, the
// numbered volumes come before "t.cab".
std::vector<std::string> VolumeFiles(const ScratchFolder& dir, const std::string& stem) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.root()))
    if (e.path().stem() == stem) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriterRoundTripTest, TreesRestoreByteForByteAndDateForDate) {
  ScratchFolder src("src");
  const auto files = MakeTree(src.root() / "tree", 1);
  // Odd seconds round down; times before 1980 become 1980-01-01 00:00:00.
  using namespace std::chrono;
  // 1975 is before 1980, so the restored time must be 1980-01-01 00:00:00, as checked after the
  // restore.
  SetTime(src.root() / "tree/file0.bin", sys_days{1975y / 6 / 1} + hours{12});
  // 12345 s is 3:25:45. The odd 45 is stored as 44, so the restored second must be even.
  SetTime(src.root() / "tree/sub/file1.bin", sys_days{2001y / 9 / 9} + seconds{12345});

  // volume_size 0 means no --volume-size and one file. 16412 and 32811 are one byte above the
  // sizes that FailuresAreClearAndLeaveNoArchive expects to fail for ec2 and ecs, so the
  // chunk-size limit is probed from both sides.
  struct Case {
    const char* method;
    int64_t volume_size;
  } cases[] = {{"ec2", 0},     {"ecs", 0},     {"ec2", 16412},
               {"ecs", 32811}, {"ec2", 50000}, {"ecs", 70001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " volume size " + std::to_string(c.volume_size));
    // A new output folder per case, so VolumeFiles sees only this case's volumes.
    ScratchFolder out("out");
    std::vector<std::string> args = {"--quiet", "--method", c.method, "--file-list"};
    if (c.volume_size) args.insert(args.end(), {"--volume-size", std::to_string(c.volume_size)});
    // PATH is the tree folder itself, so stored names start with "tree". Restoring with full paths
    // therefore recreates back/tree/<rel>.
    args.insert(args.end(), {out / "t.cab", (src.root() / "tree").string()});
    ASSERT_EQ(run_command("create", args), 0);

    const auto volumes = VolumeFiles(out, "t");
    if (c.volume_size) {
      // More than two files means the split happened at least twice, which exercises continuation
      // across a middle volume.
      EXPECT_GT(volumes.size(), 2u);
      for (const auto& v : volumes)
        EXPECT_LE(int64_t(fs::file_size(out.root() / v)), c.volume_size) << v;
    } else {
      EXPECT_EQ(volumes, std::vector<std::string>{"t.cab"});
    }

    ScratchFolder back("back");
    ASSERT_TRUE(Restore(out / "t.cab", back.root().string(), true));
    for (const auto& [rel, data] : files) {
      const fs::path restored = back.root() / "tree" / rel;
      ASSERT_TRUE(fs::exists(restored)) << rel;
      EXPECT_TRUE(ReadFile(restored) == data) << rel;
      // file_dos_time gives an optional that is compared whole. A missing time on either side
      // would fail unless both were missing.
      const auto want = archive::file_dos_time((src.root() / "tree" / rel).string());
      EXPECT_EQ(archive::file_dos_time(restored.string()), want) << rel;
    }
    // --file-list adds a FILE:LIST entry, and the restore must not write it out as a file.
    EXPECT_FALSE(fs::exists(back.root() / "FILE:LIST"));
    const auto old = archive::unpack_dos_date_time(
        *archive::file_dos_time((back.root() / "tree/file0.bin").string()));
    EXPECT_EQ((std::vector<int>{old.year, old.month, old.day, old.hour, old.minute, old.second}),
              (std::vector<int>{1980, 1, 1, 0, 0, 0}));
    EXPECT_EQ(archive::unpack_dos_date_time(
                  *archive::file_dos_time((back.root() / "tree/sub/file1.bin").string()))
                      .second %
                  2,
              0);
  }
}

TEST(WriterRoundTripTest, SameInputsGiveIdenticalArchives) {
  ScratchFolder src("src");
  MakeTree(src.root() / "tree", 2);
  for (const char* method : {"ec2", "ecs"}) {
    ScratchFolder a("a"), b("b");
    // Two runs with the same inputs and options, into different folders. Both must produce the
    // same volume names and identical bytes.
    for (const ScratchFolder* d : {&a, &b})
      ASSERT_EQ(
          run_command("create", {"--quiet", "--method", method, "--volume-size", "40000", "--title",
                                 "T", *d / "x.cab", (src.root() / "tree").string()}),
          0);
    const auto names = VolumeFiles(a, "x");
    ASSERT_EQ(names, VolumeFiles(b, "x"));
    for (const auto& n : names) EXPECT_TRUE(ReadFile(a.root() / n) == ReadFile(b.root() / n)) << n;
  }
}

TEST(WriterRoundTripTest, WorkedExampleIsWrittenByteForByte) {
  // C:\A.TXT holding "abc", last written 1998-03-15 12:30:00, title "T", one stored chunk.
  ScratchFolder dir("worked");
  WriteFile(dir.root() / "a.txt", Bytes{'a', 'b', 'c'});
  // The stamp is passed as-is to write_archive, so the expected bytes depend on nothing but the
  // data and this date-time.
  const int32_t stamp = archive::pack_dos_date_time({1998, 3, 15, 12, 30, 0});
  archive::WriterOptions o;
  o.title = "T";
  // One entry: the stored name, the source file, the size written into the archive (3) and the
  // stamp.
  archive::write_archive(dir / "a.cab", {{"C:\\A.TXT", dir / "a.txt", 3, stamp}}, o);
  const Bytes want = {0x01, 0,    0,    0,    'T',  0x03, 0,   0,    0,   0,    0,    0,
                      0,    0x08, 0,    0,    0,    'C',  ':', '\\', 'A', '.',  'T',  'X',
                      'T',  0xC0, 0x63, 0x6F, 0x24, 'E',  'C', '2',  0,   0xFD, 0xFF, 0xFF,
                      0xFF, 'a',  'b',  'c',  0,    0,    0,   0,    0,   0,    0,    0};
  EXPECT_EQ(ReadFile(dir.root() / "a.cab"), want);

  o.method = archive::Method::Lzrw;  // "ECS": T = 4 + c, one stored block 80 61 62 63
  archive::write_archive(dir / "s.cab", {{"C:\\A.TXT", dir / "a.txt", 3, stamp}}, o);
  const Bytes whole = ReadFile(dir.root() / "s.cab");
  // In the EC2 bytes above, 'E' of the stream tag is at index 29. The header and entry are the
  // same length here, so the ECS stream starts at the same offset.
  const Bytes stream(whole.begin() + 29, whole.end());
  EXPECT_EQ(stream,
            (Bytes{'E', 'C', 'S', 0, 8, 0, 0, 0, 4, 0, 0, 0, 0x80, 'a', 'b', 'c', 0, 0, 0, 0}));
}

TEST(WriterRoundTripTest, FailuresAreClearAndLeaveNoArchive) {
  ScratchFolder dir("fail");
  WriteFile(dir.root() / "in/a.bin", Content(100000, 0, 3));
  const std::string in = (dir.root() / "in").string();
  // Exit 1 is a failure while writing or reading sources; exit 2 is bad usage. The usage cases
  // are: an unknown method, a level outside 0–9, an mtime before 1980, a two-letter drive, and no
  // PATH.
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--volume-size", "16411", dir / "v.cab", in}, 1},  // one chunk cannot fit
      {{"--method", "ecs", "--volume-size", "32810", dir / "v.cab", in}, 1},
      {{dir / "v.cab", dir / "missing"}, 1},
      {{"--method", "zip", dir / "v.cab", in}, 2},
      {{"--level", "10", dir / "v.cab", in}, 2},
      {{"--mtime", "1979-12-31", dir / "v.cab", in}, 2},
      {{"--drive", "CD", dir / "v.cab", in}, 2},
      {{dir / "v.cab"}, 2},
  };
  for (auto& c : cases) {
    // With --quiet put first, args[1] and args[2] are the case's first two arguments, which label
    // a failing case.
    c.args.insert(c.args.begin(), "--quiet");
    EXPECT_EQ(run_command("create", c.args), c.status) << c.args[1] << " " << c.args[2];
    // Every case targets v.cab, so no case, whatever its kind of failure, may leave even a partial
    // archive behind.
    EXPECT_FALSE(fs::exists(dir.root() / "v.cab"));
  }
}

TEST(WriterRoundTripTest, AFileThatChangedSizeFailsInsteadOfBreakingTheTotal) {
  // The header's total and the entries must agree with what is stored: a file that grew or
  // shrank since it was listed fails the archive, which is removed.
  ScratchFolder dir("changed");
  WriteFile(dir.root() / "a.bin", Content(20000, 0, 9));
  // The file holds 20000 bytes. It is listed once as smaller (5) and once as larger (30000).
  for (uint64_t listed : {uint64_t(5), uint64_t(30000)}) {
    EXPECT_THROW(archive::write_archive(dir / "c.cab", {{"C:\\A.BIN", dir / "a.bin", listed, 0}},
                                        archive::WriterOptions{}),
                 archive::EArchiveWriteError)
        << listed;
    EXPECT_FALSE(fs::exists(dir.root() / "c.cab"));
  }
}

TEST(WriterRoundTripTest, StoredNamesAndFixedDateTime) {
  // The archive inside the tree is not stored; names start at PATH's own folder; --mtime holds.
  ScratchFolder dir("names");
  WriteFile(dir.root() / "pkg/one.txt", Bytes{'1'});
  WriteFile(dir.root() / "pkg/z/two.txt", Bytes{'2'});
  WriteFile(dir.root() / "single.dat", Bytes{'3'});
  // The lowercase drive "d" is stored as "D:". The mtime's odd 09 seconds are stored as 08.
  // self.cab lies inside pkg, and pkg is given with a trailing slash, yet names still start at
  // "pkg".
  ASSERT_EQ(run_command("create", {"--quiet", "--drive", "d", "--file-list", "--mtime",
                                   "2003-04-05 06:07:09", dir / "pkg/self.cab",
                                   (dir.root() / "pkg").string() + "/", dir / "single.dat"}),
            0);
  // The file list names every stored file; restored with an empty folder it would go to the
  // stored paths, so read the names from the archive with the file list itself.
  std::vector<std::string> names;
  TBackupFile backup;
  // Sets doit false so nothing is written. Restoring into "" would otherwise write each file to
  // its stored path. The callback only collects the names in archive order.
  backup.OnRestoreFile = [&](TBackupFile&, std::string& name, int32_t stamp, bool& doit) {
    names.push_back(name);
    EXPECT_EQ(stamp, archive::pack_dos_date_time({2003, 4, 5, 6, 7, 8}));
    doit = false;
  };
  EXPECT_TRUE(backup.Restore(dir / "pkg/self.cab", ""));
  // self.cab is absent, so the archive excluded itself. The names are sorted, and single.dat is
  // named from its own folder.
  EXPECT_EQ(names, (std::vector<std::string>{"D:\\pkg\\one.txt", "D:\\pkg\\z\\two.txt",
                                             "D:\\single.dat"}));
}

}  // namespace
