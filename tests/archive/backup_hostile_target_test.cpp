// A restore that the target folder or the archive's own volumes try to turn against its user:
// links that would lead writes outside, hard links and readers that would see their file change,
// FIFOs that would block, the archive written over while it is read, volumes that loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "archive/file_io.h"
#include "restore_fixture.h"

namespace testing_archive {
namespace {

namespace fs = std::filesystem;
using archive::MessageResult;

class HostileTarget : public RestoreTest {
 protected:
  fs::path native(const std::string& relative) const {
    return fs::path(archive::native_path(dir.path(relative)));
  }
  // One file A.TXT ("new") and one file below a folder, SUB\B.TXT ("sub"), stored with folders.
  static ArchiveBuilder two_files() {
    ArchiveBuilder a;
    a.header("T", 6)
        .file("C:\\A.TXT", kStamp1998)
        .ec2_stored("new")
        .file("C:\\SUB\\B.TXT", kStamp1998)
        .ec2_stored("sub");
    return a.end();
  }
};

// Volumes as bytes: setup.cab with the first part of A.TXT and a marker, further volumes each a
// part and a marker.
Bytes volume_with_marker(const std::string& data, const std::string& marker) {
  ArchiveBuilder v;
  v.ec2_stored(data).text(marker);
  return v.bytes();
}

TEST_F(HostileTarget, VolumesThatLeadInACircleEndTheRestoreOnTheSecondRead) {
  // 002 -> 003 -> 002, and 003 -> 003 by a second name of the same file (a hard link, where the
  // system has them): whatever the name, a volume read once is not read again.
  ArchiveBuilder first;
  first.header("T", 9).file("C:\\A.TXT", kStamp1998).ec2_stored("ab").text("NEXT:DISK002");
  dir.write("setup.cab", first.bytes());
  dir.write("setup.002", volume_with_marker("cd", "NEXT:DISK003"));
  dir.write("setup.003", volume_with_marker("ef", "NEXT:DISK002"));
  answers = {MessageResult::Ok, MessageResult::Ok, MessageResult::Ok, MessageResult::Ok};
  try {
    backup.Restore(dir.path("setup.cab"), dir.path("out"));
    FAIL() << "the loop was not noticed";
  } catch (const archive::EVolumeLoop& e) {
    EXPECT_STREQ(e.what(), "Cannot read archive");  // the installer's text stays
    EXPECT_NE(e.Detail().find("setup.002 was read before"), std::string::npos) << e.Detail();
  }
  EXPECT_EQ(out("A.TXT"), "abcdef");  // each volume's part once
  EXPECT_EQ(boxes.size(), 3u);
}

TEST_F(HostileTarget, AVolumeNamingTheFirstVolumeIsRefusedToo) {
  ArchiveBuilder first;
  first.header("T", 9).file("C:\\A.TXT", kStamp1998).ec2_stored("ab").text("NEXT:DISK002");
  dir.write("setup.cab", first.bytes());
  dir.write("setup.002", volume_with_marker("cd", "NEXT:DISK002"));
  fs::remove(native("setup.002"));
  fs::create_hard_link(native("setup.cab"), native("setup.002"));  // same file, another name
  answers = {MessageResult::Ok, MessageResult::Ok};
  EXPECT_THROW(backup.Restore(dir.path("setup.cab"), dir.path("out")), archive::EVolumeLoop);
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(HostileTarget, ExtractingIntoTheArchivesOwnFolderLeavesTheArchiveIntact) {
  // The entry is named like the archive and the target folder is the archive's folder.
  ArchiveBuilder a;
  a.header("T", 3).file("C:\\SETUP.CAB", kStamp1998).ec2_stored("new").end();
  dir.write("SETUP.CAB", a.bytes());
  EXPECT_FALSE(backup.Restore(dir.path("SETUP.CAB"), dir.path()));
  EXPECT_EQ(backup.ErrorText(), "Cannot read file");
  EXPECT_EQ(backup.FailureDetail(), "it is a volume of the archive being read");
  const std::string kept = dir.read("SETUP.CAB");
  EXPECT_EQ(Bytes(kept.begin(), kept.end()), a.bytes());
}

TEST_F(HostileTarget, AMarkerWithoutDiskNumberNamesTheMarkerAndTheVolume) {
  backup.OnNeedDisk = [](TBackupFile&, uint16_t, bool&) {};
  for (const std::string marker : {"NEXT:DISK", "NEXT:DISK0x1"}) {
    ArchiveBuilder a;
    a.header("T", 2).file("C:\\A.TXT", kStamp1998).ec2_stored("ab").text(marker);
    try {
      restore(a);
      ADD_FAILURE() << marker;
    } catch (const EConvertError& e) {
      EXPECT_NE(e.Message().find("The volume marker \"" + marker + "\" in "), std::string::npos)
          << e.Message();
      EXPECT_NE(e.Message().find("setup.cab names no disk"), std::string::npos) << e.Message();
    }
  }
}

TEST_F(HostileTarget, AFileIsReplacedSoThatAHardLinkElsewhereKeepsItsContent) {
  dir.write("elsewhere.txt", "old");
  fs::create_directories(native("out"));
  fs::create_hard_link(native("elsewhere.txt"), native("out") / "A.TXT");
  EXPECT_TRUE(restore(two_files()));
  EXPECT_EQ(dir.read("elsewhere.txt"), "old");
  EXPECT_EQ(out("A.TXT"), "new");
}

#ifdef _WIN32
// Windows cannot delete a file that another program holds open without leave to delete it:
// the file fails instead of being cut short under that program.
TEST_F(HostileTarget, AFileOpenElsewhereFailsInsteadOfBeingTruncated) {
  dir.write("out\\A.TXT", "old");
  const HANDLE h =
      CreateFileA(dir.path("out\\A.TXT").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(restore(two_files()));
  EXPECT_EQ(backup.FailureDetail(), "it cannot be created");
  CloseHandle(h);
  EXPECT_EQ(out("A.TXT"), "old");
}
#endif

#ifndef _WIN32

TEST_F(HostileTarget, LinksInTheTargetFolderLeadNoWriteOutsideInAnyMode) {
  struct Case {
    const char* what;
    bool full_path;
    void (*plant)(const fs::path& out, const fs::path& outside);
  };
  const Case cases[] = {
      {"a link at the file's name, its target there", false,
       [](const fs::path& out, const fs::path& outside) {
         fs::create_symlink(outside / "A.TXT", out / "A.TXT");
       }},
      {"a dangling link at the file's name", false,
       [](const fs::path& out, const fs::path& outside) {
         fs::create_symlink(outside / "NEW.TXT", out / "A.TXT");
       }},
      {"a link for a stored folder", true,
       [](const fs::path& out, const fs::path& outside) {
         fs::create_directory_symlink(outside, out / "SUB");
       }},
      {"a link for a stored folder, relative", true,
       [](const fs::path& out, const fs::path&) {
         fs::create_directory_symlink("../outside", out / "SUB");
       }},
  };
  for (const Case& c : cases) {
    for (const TRestoreMode mode : {rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer}) {
      SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
      fs::remove_all(native("out"));
      fs::remove_all(native("outside"));
      fs::create_directories(native("out"));
      fs::create_directories(native("outside"));
      dir.write("outside\\A.TXT", "old");
      dir.write("outside\\B.TXT", "old");
      archive::set_file_dos_time(dir.path("outside\\A.TXT"), 0x00210000);  // older than stored
      archive::set_file_dos_time(dir.path("outside\\B.TXT"), 0x00210000);
      c.plant(native("out"), native("outside"));
      backup.RestoreMode = mode;
      backup.RestoreFullPath = c.full_path;
      boxes.clear();
      restore(two_files());

      EXPECT_EQ(dir.read("outside\\A.TXT"), "old");
      EXPECT_EQ(dir.read("outside\\B.TXT"), "old");
      std::vector<std::string> outside;
      for (const auto& e : fs::directory_iterator(native("outside")))
        outside.push_back(e.path().filename().string());
      EXPECT_EQ(outside.size(), 2u) << "a file was created outside";
      // A link is no file: the existing-only modes skip it, the others meet it and fail.
      if (mode == rmAll || mode == rmNoOverwrite || mode == rmNewer) {
        EXPECT_EQ(backup.ErrorText(), "Cannot read file");
        EXPECT_EQ(backup.FailureDetail(), "a link stands on its path");
      }
    }
  }
}

TEST_F(HostileTarget, AFileIsReplacedSoThatAReaderKeepsTheOldContent) {
  dir.write("reader.txt", "old");
  fs::create_directories(native("out"));
  fs::rename(native("reader.txt"), native("out") / "A.TXT");
  std::ifstream reader(native("out") / "A.TXT", std::ios::binary);  // open across the restore
  EXPECT_TRUE(restore(two_files()));
  EXPECT_EQ(out("A.TXT"), "new");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), {}), "old");
}

TEST_F(HostileTarget, ASplitFileIsNotAppendedThroughALinkPlantedBetweenTheVolumes) {
  ArchiveBuilder first;
  first.header("T", 4).file("C:\\A.TXT", kStamp1998).ec2_stored("ab").text("NEXT:DISK002");
  dir.write("setup.cab", first.bytes());
  ArchiveBuilder second;
  second.ec2_stored("cd").end();
  dir.write("setup.002", second.bytes());
  dir.write("outside.txt", "old");
  // The prompt is the moment another user has: the file is swapped for a link.
  backup.OnNeedDisk = [this](TBackupFile&, uint16_t, bool& go) {
    fs::remove(native("out") / "A.TXT");
    fs::create_symlink(native("outside.txt"), native("out") / "A.TXT");
    go = true;
  };
  EXPECT_THROW(backup.Restore(dir.path("setup.cab"), dir.path("out")), EInOutError);
  EXPECT_EQ(dir.read("outside.txt"), "old");
}

TEST_F(HostileTarget, AFifoAtTheNameFailsTheFileWithoutWaiting) {
  fs::create_directories(native("out"));
  ASSERT_EQ(::mkfifo((native("out") / "A.TXT").c_str(), 0644), 0);
  EXPECT_FALSE(restore(two_files()));
  EXPECT_EQ(backup.FailureDetail(), "something else than a plain file stands at its name");
}

TEST_F(HostileTarget, AFifoAsTheArchiveIsNoArchive) {
  ASSERT_EQ(::mkfifo(native("fifo.cab").c_str(), 0644), 0);
  EXPECT_FALSE(backup.Restore(dir.path("fifo.cab"), dir.path("out")));  // "no file of that name"
  archive::ArchiveReader in;
  EXPECT_FALSE(in.open(dir.path("fifo.cab")));  // and the reader never blocks on one
  archive::VolumeChain chain;
  try {
    chain.open(in, dir.path("fifo.cab"));
    ADD_FAILURE();
  } catch (const archive::EArchiveUnreadable& e) {
    EXPECT_NE(e.Detail().find("is not a regular file"), std::string::npos) << e.Detail();
  }
}

TEST_F(HostileTarget, AFolderThatCannotBeMadeSkipsTheFileAndTellsTheOwner) {
  dir.write("out\\SUB", "a file where the folder should be");
  std::vector<std::string> skipped;
  backup.OnFolderFailed = [&](TBackupFile&, const std::string& file) { skipped.push_back(file); };
  backup.RestoreFullPath = true;
  EXPECT_TRUE(restore(two_files()));  // the component's verdict stays: skipped, no failure
  EXPECT_EQ(skipped, std::vector<std::string>{dir.path("out") + "\\SUB\\B.TXT"});
  EXPECT_EQ(out("A.TXT"), "new");
}

#endif

}  // namespace
}  // namespace testing_archive
