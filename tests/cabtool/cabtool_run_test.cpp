// The reading commands as a user runs them: what they print, what they write, how they exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

#include "archive/file_io.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_folder.h"

namespace {

using test_common::ArchiveBuilder;
using test_common::Bytes;
using test_common::ScratchFolder;

// The result of one cabtool run as a shell saw it.
struct Outcome {
  int status;
  std::string output;  // stdout and stderr together
};

// Runs cabtool with the arguments (quoted here), stdin empty.
Outcome cabtool(const std::string& args) {
#ifdef _WIN32
  // cmd drops the outer pair of quotes when a line starts with one, so the whole line is wrapped
  // again to keep the quotes around the tool's path.
  const std::string command = "\"\"" CABTOOL_PATH "\" " + args + " 2>&1 <NUL\"";
  FILE* pipe = _popen(command.c_str(), "r");
#else
  const std::string command = "'" CABTOOL_PATH "' " + args + " 2>&1 </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
#endif
  std::string output;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
#ifdef _WIN32
  // On Windows _pclose returns the command's exit code directly.
  return {_pclose(pipe), output};
#else
  const int status = pclose(pipe);
  // A run ended by a signal reports -1, which matches no status any test expects.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
#endif
}

// Wrapped in double quotes so a temporary folder with spaces stays one shell argument.
std::string quoted(const std::string& path) { return "\"" + archive::native_path(path) + "\""; }

constexpr int32_t kStamp1998 = 0x246F63C0;

class CabtoolRun : public ::testing::Test {
 protected:
  // Writes the bytes into the scratch folder and returns the quoted path; the default name
  // setup.cab is the one the volume tests place setup.002 and setup.003 beside.
  std::string archive_of(const ArchiveBuilder& a, const std::string& name = "setup.cab") {
    dir.write(name, a.bytes());
    return quoted(dir.path(name));
  }
  ScratchFolder dir;
};

TEST_F(CabtoolRun, ListShowsSizeDateKindAndNameOfEveryFile) {
  ArchiveBuilder a;
  // The header total 32 is 3 + 29, the two files' sizes, which is also what the summary line
  // expects.
  a.header("T", 32).file("C:\\A.TXT", kStamp1998).ec2_stored("abc");
  // The stored block of 29 bytes makes the second file an ECS stream, listed as ECS.
  a.file("C:\\DIR\\B.BIN", 0x00210000).ecs({ArchiveBuilder::stored_block(std::string(29, 'b'))});
  const Outcome r = cabtool("list " + archive_of(a.end()));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("           3  1998-03-15 12:30:00  EC2      C:\\A.TXT\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("          29  1980-01-01 00:00:00  ECS      C:\\DIR\\B.BIN\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("2 files, 32 bytes, 1 volume(s)"), std::string::npos) << r.output;
}

TEST_F(CabtoolRun, TestNamesTheFirstDamagedFile) {
  ArchiveBuilder good;
  // Two one-byte files, so the total of 2 matches the "2 bytes" in the report.
  good.header("T", 2).file("C:\\ONE", 0).ec2_stored("1").file("C:\\TWO", 0).ec2_stored("2").end();
  Outcome r = cabtool("test " + archive_of(good));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ok: 2 files, 2 bytes"), std::string::npos) << r.output;

  ArchiveBuilder bad;
  // The positive chunk length marks a zlib chunk, unlike the negative lengths of stored chunks,
  // and the five bytes "junk!" are not a deflate stream, so the second file fails with a
  // compression error.
  bad.header("T", 2)
      .file("C:\\ONE", 0)
      .ec2_stored("1")
      .file("C:\\TWO", 0)
      .tag("EC2\0")
      .i32(5)
      .raw("junk!")
      .i32(0)
      .end();
  r = cabtool("test " + archive_of(bad, "bad.cab"));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("damaged: C:\\TWO (Compression error)"), std::string::npos) << r.output;
  // The test command must leave no file behind in the folder.
  EXPECT_FALSE(dir.exists("TWO"));
}

TEST_F(CabtoolRun, ExtractRestoresIntoTheFolderAndRefusesEscapingNames) {
  ArchiveBuilder a;
  a.header("T", 4).file("C:\\SUB\\A.TXT", kStamp1998).ec2_stored("abcd").end();
  const std::string cab = archive_of(a);
  Outcome r = cabtool("extract --full-path " + cab + " " + quoted(dir.path("out")));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(dir.read("out\\SUB\\A.TXT"), "abcd");
  // The restored file keeps its stored date-time, not the time it was written.
  EXPECT_EQ(archive::file_dos_time(dir.path("out\\SUB\\A.TXT")), kStamp1998);

  ArchiveBuilder evil;
  evil.header("T", 4).file("C:\\..\\EVIL.TXT", 0).ec2_stored("evil").end();
  r = cabtool("extract --full-path " + archive_of(evil, "evil.cab") + " " +
              quoted(dir.path("out")));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("Cannot read file"), std::string::npos) << r.output;
  EXPECT_FALSE(dir.exists("EVIL.TXT"));
}

TEST_F(CabtoolRun, ExtractWithYesStopsAtAMissingVolume) {
  ArchiveBuilder a;
  // The file claims 2 bytes but this volume holds one, and the stream goes on past the
  // NEXT:DISK002 marker without an end entry.
  a.header("T", 2).file("C:\\A", 0).ec2_stored("a").text("NEXT:DISK002");
  const std::string cab = archive_of(a);
  Outcome r = cabtool("extract --yes " + cab + " " + quoted(dir.path("out")));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("is missing"), std::string::npos) << r.output;
  // The prompt on a closed terminal input counts as Cancel.
  r = cabtool("extract " + cab + " " + quoted(dir.path("out")));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("Please insert disk 2 and click OK to continue."), std::string::npos)
      << r.output;
  // With the volume there, --yes goes on.
  dir.write("setup.002", ArchiveBuilder().ec2_stored("b").end().bytes());
  r = cabtool("extract --yes " + cab + " " + quoted(dir.path("out")));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(dir.read("out\\A"), "ab");
}

TEST_F(CabtoolRun, ExitStatusesForUsageAndUnreadableArchives) {
  struct Case {
    std::string args;
    int status;
  };
  // Two bytes are too short to be an archive, so it counts as unreadable (status 2), while a
  // missing archive under extract gives 1.
  dir.write("junk.cab", Bytes{1, 2});
  const Case cases[] = {
      {"", 2},
      {"frobnicate", 2},
      {"extract", 2},
      {"extract --mode sometimes a b", 2},
      {"list --help", 0},
      {"test --help", 0},
      {"extract --help", 0},
      {"extract " + quoted(dir.path("none.cab")) + " " + quoted(dir.path("out")), 1},
      {"extract " + quoted(dir.path("junk.cab")) + " " + quoted(dir.path("out")), 2},
      {"list " + quoted(dir.path("junk.cab")), 2},
  };
  for (const auto& c : cases) {
    const Outcome r = cabtool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
  }
}

// A stored name is the archive author's text: escape sequences and line breaks in it must not
// reach the terminal, in any of the reading commands.
TEST_F(CabtoolRun, StoredNamesReachTheTerminalWithControlCharactersEscaped) {
  // The literal is split after \x9b because a hex escape would otherwise take in the following "2"
  // as well.
  const std::string evil =
      "C:\\\x1b]0;owned\x07X\nforged line\x9b"
      "2J";
  ArchiveBuilder a;
  a.header("T", 1).file(evil, kStamp1998).ec2_stored("x").end();
  const std::string cab = archive_of(a);
  ArchiveBuilder damaged;
  damaged.header("T", 1).file(evil, kStamp1998).tag("EC2\0").i32(5).raw("junk!").i32(0).end();
  const std::string bad = archive_of(damaged, "bad.cab");  // extract names the file it fails
  // ESC becomes \033, BEL becomes \a, the line break becomes \n and the 8-bit CSI becomes octal
  // \233, as in the printable cases.
  const std::string escaped = "\\033]0;owned\\aX\\nforged line\\2332J";
  for (const std::string& args :
       {"list " + cab, "test " + bad, "extract " + bad + " " + quoted(dir.path("out"))}) {
    const Outcome r = cabtool(args);
    EXPECT_EQ(r.output.find_first_of("\x1b\x07\x9b"), std::string::npos) << args << "\n"
                                                                         << r.output;
    EXPECT_EQ(r.output.find("\nforged line"), std::string::npos) << args << "\n" << r.output;
    EXPECT_NE(r.output.find(escaped), std::string::npos) << args << "\n" << r.output;
  }
}

TEST_F(CabtoolRun, VolumesThatLeadInACircleFailListTestAndExtract) {
  ArchiveBuilder first, second, third;
  // The markers run setup.cab to 002 to 003 and back to 002, and the header total 6 covers "ab",
  // "cd" and "ef".
  first.header("T", 6).file("C:\\A.TXT", 0).ec2_stored("ab").text("NEXT:DISK002");
  second.ec2_stored("cd").text("NEXT:DISK003");
  third.ec2_stored("ef").text("NEXT:DISK002");
  const std::string cab = archive_of(first);
  dir.write("setup.002", second.bytes());
  dir.write("setup.003", third.bytes());
  for (const std::string& args :
       {"list " + cab, "test " + cab, "extract --yes " + cab + " " + quoted(dir.path("out"))}) {
    const Outcome r = cabtool(args);
    EXPECT_EQ(r.status, 1) << args << "\n" << r.output;
    EXPECT_NE(r.output.find(
                  "setup.002 was read before in this restore: its volume markers lead in a circle"),
              std::string::npos)
        << args << "\n"
        << r.output;
  }
  // Everything read before the repeated volume was refused stays written.
  EXPECT_EQ(dir.read("out\\A.TXT"), "abcdef");
}

// The component skips a file whose folder cannot be made; cabtool must not call that success.
TEST_F(CabtoolRun, ExtractNamesEveryFileNotRestoredAndFails) {
  ArchiveBuilder a;
  a.header("T", 2)
      .file("C:\\A.TXT", 0)
      .ec2_stored("a")
      .file("C:\\SUB\\B.TXT", 0)
      .ec2_stored("b")
      .end();
  const std::string cab = archive_of(a);
  // A regular file named as the target folder.
  dir.write("file", "not a folder");
  Outcome r = cabtool("extract " + cab + " " + quoted(dir.path("file")));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("is not a folder"), std::string::npos) << r.output;

  // A file stands where the SUB folder must go, so only B.TXT cannot be restored.
  dir.write("out\\SUB", "a file where a folder should be");
  r = cabtool("extract --full-path " + cab + " " + quoted(dir.path("out")));
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("SUB\\B.TXT (its folder cannot be made)"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("1 file(s) not restored"), std::string::npos) << r.output;
  EXPECT_EQ(dir.read("out\\A.TXT"), "a");
}

#ifndef _WIN32
TEST_F(CabtoolRun, AFifoGivenAsTheArchiveIsRefusedAtOnce) {
  // Nothing ever writes to this FIFO, so a reader that opened it would wait for good; the run ends
  // only if the tool refuses it first.
  ASSERT_EQ(::mkfifo(archive::native_path(dir.path("fifo.cab")).c_str(), 0644), 0);
  for (const std::string& args : {std::string("list "), std::string("test ")}) {
    const Outcome r = cabtool(args + quoted(dir.path("fifo.cab")));
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("fifo.cab is not a regular file (a FIFO or a device)"),
              std::string::npos)
        << r.output;
  }
  const Outcome r =
      cabtool("extract " + quoted(dir.path("fifo.cab")) + " " + quoted(dir.path("out")));
  // Extract reports this with status 1, where list and test report it with 2.
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("is not a regular file"), std::string::npos) << r.output;
}
#endif

}  // namespace
