// Damaged archives: a file that fails ends the restore with one "Cannot read file" box; damage in
// a skipped file or between entries leaves Restore as an exception; nothing is written outside
// the target folder or outside the decoder's buffers.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include "archive/file_io.h"
#include "archive/format.h"
#include "restore_fixture.h"

namespace testing_archive {
namespace {

using archive::MessageButtons;
using archive::MessageKind;

// Adds a four-entry archive whose third entry carries stream bytes chosen by each case, and one
// shared check that the restore stopped at that entry.
class DamageTest : public RestoreTest {
 protected:
  // Two good files, then the damaged third one (its name length and date-time done by us),
  // then a fourth that must never be reached.
  bool restore_with_third(const ArchiveBuilder& third_stream) {
    // The first two entries use the two stream kinds, EC2 and ECS. A failure in the third entry is
    // therefore checked after both decoders have already finished one file.
    ArchiveBuilder a;
    a.header("T", 100)
        .file("C:\\ONE", 0)
        .ec2_stored("1")
        .file("C:\\TWO", 0)
        .ecs({ArchiveBuilder::stored_block("2")});
    // raw() appends the case's bytes as they are, so even the tag can be wrong. The nonzero
    // kStamp1998 lets the check show that THREE still gets its date-time.
    a.file("C:\\THREE", kStamp1998).raw(third_stream.bytes());
    // FOUR comes after the damaged entry and must stay unwritten, because a failed file ends the
    // restore.
    a.file("C:\\FOUR", 0).ec2_stored("4").end();
    return restore(a);
  }
  // Shared check for every case: ONE and TWO are complete, THREE exists with its date-time, and
  // FOUR is absent. It also expects exactly one error box and a last progress event that is the
  // final {"", 100}. RestoredCount stays 2, because the failed file is not counted.
  void expect_failed_third(const std::string& what) {
    EXPECT_EQ(out("ONE") + out("TWO"), "12") << what;
    EXPECT_TRUE(restored("THREE")) << what;
    EXPECT_EQ(archive::file_dos_time(dir.path("out\\THREE")), kStamp1998) << what;
    EXPECT_FALSE(restored("FOUR")) << what;
    ASSERT_EQ(boxes.size(), 1u) << what;
    EXPECT_EQ(boxes[0].text, "Cannot read file");
    EXPECT_EQ(boxes[0].kind, MessageKind::Error);
    EXPECT_EQ(boxes[0].buttons, MessageButtons::Ok);
    // The final event is still sent when a file fails. When Restore throws, the last event names a
    // file instead, as DamageOutsideRestoredFilesLeavesAsException shows.
    EXPECT_EQ(progress.back(), (ProgressEvent{"", 100})) << what;
    EXPECT_EQ(backup.RestoredCount(), 2) << what;
  }
};

Bytes zlib_of(const std::string& s) { return ArchiveBuilder::deflate(s); }

TEST_F(DamageTest, FailureInTheThirdFileKeepsTheFirstTwoAndStops) {
  const Bytes z = zlib_of("hello hello hello");
  Bytes cut(z.begin(), z.end() - 5);  // stream does not end inside its chunk
  // One byte over kZlibChunkMax, so a zlib chunk that is valid in itself inflates to more than one
  // chunk may hold.
  const std::string too_big(archive::kZlibChunkMax + 1, 'b');
  const Bytes overfull = zlib_of(too_big);  // inflates past 16384 bytes
  // kept is what earlier good chunks leave in THREE. For example, the stored "ok" before a bad
  // chunk stays written, while a bad first chunk leaves THREE empty.
  struct Case {
    const char* what;
    ArchiveBuilder stream;
    std::string kept;  // what THREE holds afterwards
  };
  // The EC2 cases write a zlib chunk as its positive byte count followed by the bytes, and a
  // stored chunk as a negative count followed by the bytes. A count of 0 ends the stream. So -50
  // with nothing after it is a truncated stored chunk, and -16385 is one byte over the limit.
  const Case cases[] = {
      {"wrong tag", ArchiveBuilder().tag("ECX\0"), ""},
      {"tag without its zero byte", ArchiveBuilder().tag("ECS!"), ""},
      {"truncated data stream", ArchiveBuilder().tag("EC2\0").stored_chunk("ok").i32(-50), "ok"},
      {"zlib stream cut short",
       ArchiveBuilder().tag("EC2\0").stored_chunk("ok").i32(int32_t(cut.size())).raw(cut).i32(0),
       "ok"},
      {"zlib output over 16384 bytes",
       ArchiveBuilder().tag("EC2\0").i32(int32_t(overfull.size())).raw(overfull).i32(0), ""},
      {"garbage instead of zlib", ArchiveBuilder().tag("EC2\0").i32(4).raw("junk").i32(0), ""},
      {"EC2 chunk over 16384",
       ArchiveBuilder().tag("EC2\0").i32(-16385).raw(std::string(16385, 'x')).i32(0), ""},
      {"ECS chunk length 0", ArchiveBuilder().tag("ECS\0").i32(8).i32(0).i32(0), ""},
      {"ECS chunk over 32783",
       ArchiveBuilder().tag("ECS\0").i32(32792).i32(32788).raw(std::string(32788, '\x80')), ""},
      {"LZRW copy before the block start",
       ArchiveBuilder().ecs(
           {ArchiveBuilder::stored_block("ok"), Bytes{0x00, 0x80, 0x00, 0x00, 0x33}}),
       "ok"},
  };
  // All cases share one fixture, so progress and boxes are cleared to let each case's checks see
  // only its own events.
  for (const auto& c : cases) {
    progress.clear();
    boxes.clear();
    // false means the file failed and the restore ended normally; no exception is expected here.
    EXPECT_FALSE(restore_with_third(c.stream)) << c.what;
    expect_failed_third(c.what);
    EXPECT_EQ(out("THREE"), c.kept) << c.what;
  }
}

// Damage in an entry header (name length, name, date-time) or in the stream of a skipped FILE:LIST
// entry makes Restore throw instead of returning false. The entry before the damage stays
// restored.
TEST_F(DamageTest, DamageOutsideRestoredFilesLeavesAsException) {
  struct Case {
    const char* what;
    ArchiveBuilder tail;
  };
  const Case cases[] = {
      {"archive ends inside a name length", ArchiveBuilder().raw("\x05\x00")},
      {"archive ends inside a name", ArchiveBuilder().i32(10).raw("C:\\AB")},
      {"name length beyond the volume", ArchiveBuilder().i32(0x7FFFFFFF).raw("C:\\")},
      {"archive ends inside a date-time", ArchiveBuilder().text("C:\\AB").raw("\x01\x02")},
      {"wrong tag in a skipped file", ArchiveBuilder().file("FILE:LIST", 0).tag("XYZ\0")},
      {"truncated stream in a skipped file",
       ArchiveBuilder().file("FILE:LIST", 0).tag("ECS\0").i32(100).i32(90).raw("ab")},
  };
  for (const auto& c : cases) {
    progress.clear();
    boxes.clear();
    ArchiveBuilder a;
    // The tail follows the OK entry's stream directly, so the damage sits exactly where the next
    // entry would begin.
    a.header("T", 1).file("C:\\OK", 0).ec2_stored("k").raw(c.tail.bytes());
    EXPECT_THROW(restore(a), Exception) << c.what;
    EXPECT_EQ(out("OK"), "k") << c.what;
    EXPECT_TRUE(boxes.empty()) << c.what;
    // No final {"", 100} event is sent when Restore throws, so the last recorded event still names
    // a file.
    EXPECT_NE(progress.back().file, "") << c.what;  // no final event
  }
}

// Names holding "..", forward-slash steps or a second drive are tried with and without
// RestoreFullPath. Each makes the entry fail with one "Cannot read file" box, and the restore
// stops before AFTER.
TEST_F(DamageTest, StoredNamesCannotLeaveTheTargetFolder) {
  struct Case {
    const char* name;
    bool full_path;
  };
  const Case cases[] = {
      {"C:\\..\\ESCAPED.TXT", true},
      {"C:\\A\\..\\..\\ESCAPED.TXT", true},
      {"C:\\A/../../ESCAPED.TXT", true},
      {"C:\\D:\\ESCAPED.TXT", true},
      {"C:\\..", false},
      {"C:\\A/../../ESCAPED.TXT", false},
  };
  for (const auto& c : cases) {
    boxes.clear();
    backup.RestoreFullPath = c.full_path;
    ArchiveBuilder a;
    a.header("T", 2).file(c.name, 0).ec2_stored("evil").file("C:\\AFTER", 0).ec2_stored("x").end();
    EXPECT_FALSE(restore(a)) << c.name;
    // ESCAPED.TXT is looked for in the test folder itself, one level above out, where a ".." step
    // would land.
    EXPECT_FALSE(dir.exists("ESCAPED.TXT")) << c.name;
    EXPECT_FALSE(restored("AFTER")) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_EQ(boxes[0].text, "Cannot read file") << c.name;
  }
}

// Two different outcomes: a folder standing at the file's own path makes the file fail, while a
// file standing where a needed folder should be only skips that entry.
TEST_F(DamageTest, FileThatCannotBeCreatedFailsAndFolderThatCannotBeMadeSkips) {
  // A folder where the file should go: the file cannot be created.
  archive::make_folders(dir.path("out\\BUSY"));
  // out\BUSY is a folder, so no file of that name can be created there.
  EXPECT_FALSE(restore(ArchiveBuilder().header("T", 1).file("C:\\BUSY", 0).ec2_stored("b").end()));
  EXPECT_EQ(backup.ErrorText(), "Cannot read file");
  // A file where the folder should go: the file is skipped, not failed.
  dir.write("out\\PLAIN", "p");
  // Full paths are needed so that C:\PLAIN\IN.TXT asks for the folder out\PLAIN, which is a plain
  // file here.
  backup.RestoreFullPath = true;
  // Cleared because the first restore left its error box behind.
  boxes.clear();
  EXPECT_TRUE(restore(ArchiveBuilder()
                          .header("T", 1)
                          .file("C:\\PLAIN\\IN.TXT", 0)
                          .ec2_stored("i")
                          .file("C:\\NEXT", 0)
                          .ec2_stored("n")
                          .end()));
  EXPECT_EQ(out("NEXT"), "n");
  EXPECT_TRUE(boxes.empty());
}

#ifndef _WIN32
TEST_F(DamageTest, ShortWriteFailsTheFileForBothStreamKinds) {
  // A file size limit of 2 bytes makes the output file refuse the rest of a 4-byte chunk.
  struct sigaction ignore {
  }, old{};
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write instead comes back short or with an error, which is what Restore must
  // handle.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  for (const auto& stream : {ArchiveBuilder().ec2_stored("data"),
                             ArchiveBuilder().ecs({ArchiveBuilder::stored_block("data")})}) {
    // The archive is written before the limit is lowered, so setup.cab itself is not cut to 2
    // bytes.
    dir.write("setup.cab",
              ArchiveBuilder().header("T", 4).file("C:\\F", 0).raw(stream.bytes()).end().bytes());
    rlimit limit{}, saved{};
    // Only the soft limit is lowered, and the saved limits are put back right after Restore. The
    // next round's archive write and the rest of the run are then unlimited.
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 2;
    setrlimit(RLIMIT_FSIZE, &limit);
    const bool result = backup.Restore(dir.path("setup.cab"), dir.path("out"));
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(result);
    EXPECT_EQ(backup.ErrorText(), "Cannot read file");
    // "da" is the first 2 bytes of the 4-byte chunk, the most the limit lets through.
    EXPECT_EQ(out("F"), "da");
  }
  // Puts the earlier SIGXFSZ handler back for the tests that follow.
  sigaction(SIGXFSZ, &old, nullptr);
}
#endif

}  // namespace
}  // namespace testing_archive
