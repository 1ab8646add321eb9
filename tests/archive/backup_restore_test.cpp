// Restoring whole archives: the worked archives byte for byte, both stream kinds, the per-file
// decisions, and the progress the owner sees.
#include <gtest/gtest.h>

#include "archive/file_io.h"
#include "restore_fixture.h"

namespace testing_archive {
namespace {

using archive::MessageKind;

// The archive is given as a fixed byte list instead of being built, so the test holds the format
// to exact bytes. It checks the content, the date-time, the event sequence, that no box appears,
// the count and the pump calls.
TEST_F(RestoreTest, WorkedArchiveOfOneStoredFileRestoresContentAndDateTime) {
  const Bytes worked = {0x01, 0x00, 0x00, 0x00, 0x54, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x08, 0x00, 0x00, 0x00, 0x43, 0x3A, 0x5C, 0x41, 0x2E, 0x54, 0x58,
                        0x54, 0xC0, 0x63, 0x6F, 0x24, 0x45, 0x43, 0x32, 0x00, 0xFD, 0xFF, 0xFF,
                        0xFF, 0x61, 0x62, 0x63, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_TRUE(restore(ArchiveBuilder().raw(worked)));
  EXPECT_EQ(out("A.TXT"), "abc");
  EXPECT_EQ(archive::file_dos_time(dir.path("out\\A.TXT")), kStamp1998);
  // Also pins kStamp1998 itself to 1998-03-15 12:30:00, the stamp the other tests compare against.
  const auto d = archive::unpack_dos_date_time(kStamp1998);
  EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.hour, d.minute, d.second}),
            (std::vector<int>{1998, 3, 15, 12, 30, 0}));
  // One event after the chunk, one after the end record, then the final one.
  const std::string file = dir.path("out\\A.TXT");
  EXPECT_EQ(progress, (std::vector<ProgressEvent>{{file, 100}, {file, 100}, {"", 100}}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(backup.RestoredCount(), 1);
  EXPECT_EQ(pumps, 2);
}

TEST_F(RestoreTest, BothStreamKindsDecodeToTheFileContents) {
  const Bytes worked_block = {0x40, 0x18, 0x00, 0x61, 0x62, 0x63, 0x00,
                              0x33, 0x00, 0x00, 0x04, 0x58, 0x21};
  const std::string big(40000, 'z');  // three zlib chunks and a stored one between them
  ArchiveBuilder a;
  // The header total is the sum of the restored sizes: 30 bytes for ECS.TXT (9 + 20 + 1), 40000
  // for ZIP.TXT, 5 for "Hi!!!", and 0 for each empty file.
  a.header("T", 30 + 40000 + 5 + 0 + 0);
  a.file("C:\\ECS.TXT", kStamp1998).ecs({worked_block});
  a.file("C:\\ZIP.TXT", kStamp1998).tag("EC2\0");
  // The 40000 bytes are split into a zlib chunk of 16384, a stored chunk of 7000 (16384 to 23384),
  // a zlib chunk of 16384 (to 39768) and a zlib chunk of the last 232. The final 0 ends the
  // stream.
  a.zlib_chunk(big.substr(0, 16384)).stored_chunk(big.substr(16384, 7000));
  a.zlib_chunk(big.substr(23384, 16384)).zlib_chunk(big.substr(39768)).i32(0);
  a.file("C:\\TWO.TXT", kStamp1998)
      .ecs({ArchiveBuilder::stored_block("Hi"), ArchiveBuilder::stored_block("!!!")});
  a.file("C:\\EMPTY1", kStamp1998).ec2_stored("");
  a.file("C:\\EMPTY2", kStamp1998).ecs({});
  EXPECT_TRUE(restore(a.end()));
  EXPECT_EQ(out("ECS.TXT"), "abcabcabc" + std::string(20, 'X') + "!");
  EXPECT_EQ(out("ZIP.TXT"), big);
  EXPECT_EQ(out("TWO.TXT"), "Hi!!!");
  EXPECT_TRUE(restored("EMPTY1"));
  EXPECT_TRUE(restored("EMPTY2"));
  EXPECT_EQ(out("EMPTY1") + out("EMPTY2"), "");
  // Both empty files count as restored, giving 5.
  EXPECT_EQ(backup.RestoredCount(), 5);
}

// A missing archive is not an error that throws: Restore returns false before any progress event
// or box.
TEST_F(RestoreTest, MissingArchiveReturnsFalseWithoutEvents) {
  EXPECT_FALSE(backup.Restore(dir.path("none.cab"), dir.path("out")));
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(boxes.empty());
}

// With no entries and a total of 0, only the final event is sent.
TEST_F(RestoreTest, ArchiveWithoutEntriesSucceedsWithOnlyTheFinalEvent) {
  EXPECT_TRUE(restore(ArchiveBuilder().header("T", 0).end()));
  EXPECT_EQ(progress, (std::vector<ProgressEvent>{{"", 100}}));
}

// Four headers that are short or unusable, the last being an archive of zero bytes. Each throws
// "Cannot read archive" before any progress event.
TEST_F(RestoreTest, ShortHeaderIsCannotReadArchive) {
  for (const auto& a : {ArchiveBuilder().i32(5).raw("ab"), ArchiveBuilder().i32(0).i32(3),
                        ArchiveBuilder().i32(-1).i32(3).i32(0).end(), ArchiveBuilder()}) {
    try {
      restore(a);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Cannot read archive");
    }
  }
  EXPECT_TRUE(progress.empty());
}

// The negative values written where an entry would start are empty slots that the reader passes
// over. A FILE:LIST entry is neither written nor passed to OnRestoreFile. The names LIST2 and list
// are restored because only an exact FILE:LIST is left out.
TEST_F(RestoreTest, EmptySlotsAreSkippedAndFileListIsNeverWrittenNorOffered) {
  std::vector<std::string> offered;
  backup.OnRestoreFile = [&](TBackupFile&, std::string& file, int32_t, bool&) {
    offered.push_back(file);
  };
  ArchiveBuilder a;
  a.header("T", 6).i32(-1).i32(-100);
  a.file("FILE:LIST", 0).ec2_stored("C:\\A\r\n");
  a.file("C:\\X\\FILE:LIST2", kStamp1998).ec2_stored("L2");
  a.file("C:\\file:list", kStamp1998).ec2_stored("l");
  a.i32(-7).file("C:\\B.TXT", kStamp1998).ec2_stored("bbb");
  EXPECT_TRUE(restore(a.end()));
  EXPECT_NE(out("LIST"), "C:\\A\r\n");  // "list" below may be the same file where case is ignored
  EXPECT_EQ(out("LIST2"), "L2");        // the file-name part follows the last ":"
  EXPECT_EQ(out("list"), "l");
  EXPECT_EQ(out("B.TXT"), "bbb");
  // offered holds the target paths under out, in archive order, with no FILE:LIST among them.
  EXPECT_EQ(offered, (std::vector<std::string>{dir.path("out\\LIST2"), dir.path("out\\list"),
                                               dir.path("out\\B.TXT")}));
}

// The same archive is restored twice. With RestoreFullPath, the stored folders are made below out;
// without it, only the name after the last folder is kept.
TEST_F(RestoreTest, FullPathKeepsStoredFoldersAndPlainRestoreFlattens) {
  ArchiveBuilder a;
  a.header("T", 4).file("C:\\DATA\\SUB\\X.DAT", kStamp1998).ec2_stored("xx");
  a.file("C:\\Y.DAT", kStamp1998).ec2_stored("yy");
  a.end();
  backup.RestoreFullPath = true;
  EXPECT_TRUE(restore(a));
  EXPECT_EQ(out("DATA\\SUB\\X.DAT"), "xx");
  EXPECT_EQ(out("Y.DAT"), "yy");
  backup.RestoreFullPath = false;
  EXPECT_TRUE(restore(a, "flat.cab"));
  EXPECT_EQ(out("X.DAT"), "xx");
}

// An empty target folder makes the stored name itself the target path; here that name is an
// absolute path inside the test folder.
TEST_F(RestoreTest, EmptyTargetFolderRestoresToTheStoredPath) {
  const std::string stored = dir.path("stored\\deep\\F.TXT");
  dir.write("setup.cab",
            ArchiveBuilder().header("T", 1).file(stored, kStamp1998).ec2_stored("f").end().bytes());
  EXPECT_TRUE(backup.Restore(dir.path("setup.cab"), ""));
  EXPECT_EQ(test_common::read_file(stored), "f");
}

// OnRestoreFile runs after RestoreMode has decided, and it receives that verdict in doRestore. It
// may change both the verdict and the target path: A.TXT is refused by rmNoOverwrite, then allowed
// again and sent to moved\A2.TXT. B.TXT is allowed by the mode, then refused by the handler.
TEST_F(RestoreTest, OnRestoreFileRedirectsOrSkipsAfterTheModeDecision) {
  backup.RestoreMode = rmNoOverwrite;
  dir.write("out\\A.TXT", "old");  // exists: rmNoOverwrite says no
  std::vector<bool> decisions;
  backup.OnRestoreFile = [&](TBackupFile&, std::string& file, int32_t stamp, bool& doRestore) {
    decisions.push_back(doRestore);
    EXPECT_EQ(stamp, kStamp1998);
    if (file.ends_with("A.TXT")) {
      file = dir.path("moved\\A2.TXT");
      doRestore = true;
    } else {
      doRestore = false;
    }
  };
  ArchiveBuilder a;
  a.header("T", 4).file("C:\\A.TXT", kStamp1998).ec2_stored("aa").file("C:\\B.TXT", kStamp1998);
  a.ecs({ArchiveBuilder::stored_block("bb")});
  EXPECT_TRUE(restore(a.end()));
  // These are the mode's verdicts as the handler received them: false for the existing A.TXT, true
  // for the new B.TXT.
  EXPECT_EQ(decisions, (std::vector<bool>{false, true}));
  EXPECT_EQ(dir.read("moved\\A2.TXT"), "aa");
  // The redirect leaves the original A.TXT untouched.
  EXPECT_EQ(out("A.TXT"), "old");
  EXPECT_FALSE(restored("B.TXT"));
  // CurrentFile still names the skipped B.TXT, at its unredirected target path under out.
  EXPECT_EQ(backup.CurrentFile(), dir.path("out\\B.TXT"));
}

// Each mode is tried against no existing file and against one whose date is older than, equal to,
// or newer than the stored kStamp1998. An equal date counts as not older, so rmNewer and
// rmExistingNewer leave it in place.
TEST_F(RestoreTest, RestoreModesCompareTheExistingAgeWithTheStoredDateTime) {
  const int32_t older = archive::pack_dos_date_time({1997, 1, 1, 0, 0, 0});
  const int32_t newer = archive::pack_dos_date_time({1999, 1, 1, 0, 0, 0});
  enum Existing { kNone, kOlder, kSame, kNewer };
  struct Case {
    TRestoreMode mode;
    bool expected[4];  // restored for kNone, kOlder, kSame, kNewer
  };
  const Case cases[] = {
      {rmAll, {true, true, true, true}},
      {rmNoOverwrite, {true, false, false, false}},
      {rmNewer, {true, true, false, false}},
      {rmExisting, {false, true, true, true}},
      {rmExistingNewer, {false, true, false, false}},
  };
  const auto a =
      ArchiveBuilder().header("T", 3).file("C:\\F.TXT", kStamp1998).ec2_stored("new").end();
  for (const auto& c : cases) {
    for (int e = kNone; e <= kNewer; ++e) {
      const std::string target = dir.path("out\\F.TXT");
      // Removed first, so that the kNone case really has no existing file.
      archive::remove_file(target);
      if (e != kNone) {
        dir.write("out\\F.TXT", "old");
        archive::set_file_dos_time(target, e == kOlder ? older : e == kSame ? kStamp1998 : newer);
      }
      backup.RestoreMode = c.mode;
      EXPECT_TRUE(restore(a));
      // A restored file holds "new". A file left alone holds "old", or is absent in the kNone
      // cases.
      const bool was_restored = out("F.TXT") == "new";
      EXPECT_EQ(was_restored, c.expected[e]) << "mode " << c.mode << ", existing " << e;
    }
  }
}

// The percentage is bytes restored over the header total. With a total of 10, the 4 bytes of A
// give 40 and the 6 further bytes of B give 100. A gets two events, one after its chunk and one
// after its end record.
TEST_F(RestoreTest, ProgressRunsOverTheWholeArchiveAndStaysWithin100) {
  ArchiveBuilder a;
  a.header("T", 10)
      .file("C:\\A", 0)
      .ec2_stored("1234")
      .file("C:\\B", 0)
      .ecs({ArchiveBuilder::stored_block("567890")});
  EXPECT_TRUE(restore(a.end()));
  const std::string A = dir.path("out\\A"), B = dir.path("out\\B");
  EXPECT_EQ(progress, (std::vector<ProgressEvent>{{A, 40}, {A, 40}, {B, 100}, {"", 100}}));

  progress.clear();  // a total that is too small is held at 100
  // 4 bytes against a total of 2 would be 200 percent, so the value is held at 100.
  EXPECT_TRUE(restore(ArchiveBuilder().header("T", 2).file("C:\\A", 0).ec2_stored("1234").end()));
  EXPECT_EQ(progress, (std::vector<ProgressEvent>{{A, 100}, {A, 100}, {"", 100}}));

  progress.clear();  // a total of 0 has nothing left to do
  EXPECT_TRUE(restore(ArchiveBuilder().header("T", 0).file("C:\\A", 0).ec2_stored("12").end()));
  EXPECT_EQ(progress.front(), (ProgressEvent{A, 100}));
}

// Every file is skipped. The skipped EC2 file sends no event, and the skipped ECS file sends one
// at 0, since no restored bytes were counted.
TEST_F(RestoreTest, SkippedFilesReportOnlyTheirLzrwChunks) {
  backup.OnRestoreFile = [](TBackupFile&, std::string&, int32_t, bool& doRestore) {
    doRestore = false;
  };
  ArchiveBuilder a;
  a.header("T", 4)
      .file("C:\\Z", 0)
      .ec2_stored("zz")
      .file("C:\\L", 0)
      .ecs({ArchiveBuilder::stored_block("ll")});
  EXPECT_TRUE(restore(a.end()));
  EXPECT_EQ(progress, (std::vector<ProgressEvent>{{dir.path("out\\L"), 0}, {"", 100}}));
  EXPECT_EQ(backup.RestoredCount(), 0);
}

// The handler answers go = false at the first event, which comes after the first stored chunk. The
// restore returns false, the final event is still sent and no box appears.
TEST_F(RestoreTest, CancelFromProgressStopsWithoutMessage) {
  backup.OnProgress = [this](TBackupFile&, std::string file, TPercentage p, bool& go) {
    progress.push_back({file, p});
    go = false;
  };
  ArchiveBuilder a;
  a.header("T", 8).file("C:\\A", 0).tag("EC2\0").stored_chunk("1234").stored_chunk("5678").i32(0);
  a.file("C:\\B", 0).ec2_stored("b");
  EXPECT_FALSE(restore(a.end()));
  EXPECT_EQ(out("A"), "1234");  // the rest of the stream is not read
  EXPECT_FALSE(restored("B"));
  EXPECT_EQ(progress.back(), (ProgressEvent{"", 100}));
  EXPECT_TRUE(boxes.empty());
}

// The version stays "2.00" whatever SetVersion is given. SetBackupMode(bmIncremental) sets
// SetArchiveFlag only when the mode actually changes, so the second call leaves the cleared flag
// false.
TEST(BackupFileSettings, NewInstanceAndWriterSettings) {
  TBackupFile b;
  EXPECT_EQ(b.Version(), "2.00");
  b.SetVersion("9.99");
  EXPECT_EQ(b.Version(), "2.00");
  EXPECT_EQ(b.RestoreMode, rmAll);
  EXPECT_FALSE(b.RestoreFullPath);
  EXPECT_EQ(b.CompressionLevel, clFastest);
  EXPECT_EQ(static_cast<int>(clNone), 1);
  EXPECT_FALSE(b.SetArchiveFlag);
  b.SetBackupMode(bmIncremental);
  EXPECT_TRUE(b.SetArchiveFlag);
  b.SetArchiveFlag = false;
  b.SetBackupMode(bmIncremental);  // unchanged value: no side effect
  EXPECT_FALSE(b.SetArchiveFlag);
}

}  // namespace
}  // namespace testing_archive
