// Archives over several volumes: the built-in prompt and its answers, the OnNeedDisk event, and
// a file whose data continues in the next volume.
#include <gtest/gtest.h>

#include "archive/file_io.h"
#include "restore_fixture.h"

namespace testing_archive {
namespace {

using archive::MessageButtons;
using archive::MessageKind;
using archive::MessageResult;

class VolumeTest : public RestoreTest {
 protected:
  // setup.cab holds the first part of SPLIT.TXT, setup.002 the rest and one more file.
  void write_two_volumes(bool second_present = true) {
    ArchiveBuilder first;
    first.header("T", 9).file("C:\\SPLIT.TXT", kStamp1998).ec2_stored("abc").text("NEXT:DISK002");
    dir.write("setup.cab", first.bytes());
    // Passing false leaves setup.002 out, so the prompt-again path can be tested. write_second can
    // then add the volume in the middle of a restore.
    if (second_present) write_second();
  }
  void write_second() {
    ArchiveBuilder second;
    second.ecs({ArchiveBuilder::stored_block("defg")})
        .file("C:\\MORE.TXT", kStamp1998)
        .ec2_stored("mm");
    dir.write("setup.002", second.end().bytes());
  }
  bool restore_setup() { return backup.Restore(dir.path("setup.cab"), dir.path("out")); }
  static constexpr const char* kPrompt2 = "Please insert disk 2 and click OK to continue.";
};

TEST_F(VolumeTest, OkWithTheVolumePresentContinuesTheSplitFile) {
  write_two_volumes();
  answers = {MessageResult::Ok};
  EXPECT_TRUE(restore_setup());
  ASSERT_EQ(boxes.size(), 1u);  // asked once, although the volume was already there
  EXPECT_EQ(boxes[0].text, kPrompt2);
  EXPECT_EQ(boxes[0].kind, MessageKind::Information);
  EXPECT_EQ(boxes[0].buttons, MessageButtons::OkCancel);
  EXPECT_EQ(out("SPLIT.TXT"), "abcdefg");
  EXPECT_EQ(archive::file_dos_time(dir.path("out\\SPLIT.TXT")), kStamp1998);
  EXPECT_EQ(out("MORE.TXT"), "mm");
  // The percentage rises over both volumes.
  const std::string split = dir.path("out\\SPLIT.TXT");
  // 3 of 9 bytes gives 33. After "defg" it is 7 of 9, or 77.7, which comes out as 77.
  EXPECT_EQ(progress[0], (ProgressEvent{split, 33}));
  EXPECT_EQ(progress[2], (ProgressEvent{split, 77}));
}

// Cancel at the disk prompt returns false with only that prompt shown and no error box. The part
// of SPLIT.TXT from the first volume stays, and the final event is still sent.
TEST_F(VolumeTest, CancelEndsTheRestoreWithoutErrorBox) {
  write_two_volumes();
  answers = {MessageResult::Cancel};
  EXPECT_FALSE(restore_setup());
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(out("SPLIT.TXT"), "abc");
  EXPECT_FALSE(restored("MORE.TXT"));
  EXPECT_EQ(progress.back(), (ProgressEvent{"", 100}));
}

// Each Ok without setup.002 present shows the prompt again, until Cancel after the third box.
TEST_F(VolumeTest, OkWithoutTheVolumeAsksAgain) {
  write_two_volumes(false);
  answers = {MessageResult::Ok, MessageResult::Ok, MessageResult::Cancel};
  EXPECT_FALSE(restore_setup());
  EXPECT_EQ(boxes.size(), 3u);
  // Without a message box at all the prompt counts as Cancel: no endless loop.
  backup.MessageDialog = nullptr;
  EXPECT_FALSE(restore_setup());
}

TEST_F(VolumeTest, VolumeInsertedAfterTheFirstPromptIsTaken) {
  write_two_volumes(false);
  // The second box writes setup.002, standing in for a disk inserted between the two prompts.
  backup.MessageDialog = [this](const std::string& text, MessageKind kind, MessageButtons buttons) {
    boxes.push_back({text, kind, buttons});
    if (boxes.size() == 2) write_second();
    return MessageResult::Ok;
  };
  EXPECT_TRUE(restore_setup());
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(out("SPLIT.TXT"), "abcdefg");
}

// A handler on OnNeedDisk is called instead of the message box, with the number parsed from the
// marker: "NEXT:DISK010" gives 10. setup.010 starts with an empty EC2 stream that ends A.
TEST_F(VolumeTest, OnNeedDiskGetsTheNumberAndReplacesThePrompt) {
  ArchiveBuilder first;
  first.header("T", 2).file("C:\\A", 0).ec2_stored("a").text("NEXT:DISK010");
  dir.write("setup.cab", first.bytes());
  dir.write("setup.010",
            ArchiveBuilder().ec2_stored("").file("C:\\B", 0).ec2_stored("b").end().bytes());
  std::vector<int> disks;
  backup.OnNeedDisk = [&](TBackupFile&, uint16_t disk, bool& go) {
    disks.push_back(disk);
    go = true;
  };
  EXPECT_TRUE(restore_setup());
  EXPECT_EQ(disks, std::vector<int>{10});
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(out("A") + out("B"), "ab");
}

// "NEXT:DISK000" throws EConvertError before OnNeedDisk is called.
TEST_F(VolumeTest, DiskNumberZeroCannotBePassedToOnNeedDisk) {
  dir.write(
      "setup.cab",
      ArchiveBuilder().header("T", 0).file("C:\\A", 0).ec2_stored("").text("NEXT:DISK000").bytes());
  backup.OnNeedDisk = [](TBackupFile&, uint16_t, bool&) {};
  EXPECT_THROW(restore_setup(), EConvertError);
}

// other.cab has no file before its marker, so the data in other.002 belongs to no file. It must
// not be added to MORE.TXT, the last file of the earlier restore, which stays "mm".
TEST_F(VolumeTest, MarkerBeforeAnyFileDoesNotAppendToAnEarlierRestoresFile) {
  // The first restore leaves its last path behind.
  write_two_volumes();
  answers = {MessageResult::Ok};
  ASSERT_TRUE(restore_setup());
  dir.write("other.cab", ArchiveBuilder().header("T", 0).text("NEXT:DISK002").bytes());
  dir.write("other.002", ArchiveBuilder().ec2_stored("XYZ").end().bytes());
  answers = {MessageResult::Ok};
  EXPECT_TRUE(backup.Restore(dir.path("other.cab"), dir.path("out")));
  EXPECT_EQ(out("MORE.TXT"), "mm");
}

// A bad tag in the second volume throws "Invalid archive type" instead of failing a file, and no
// final event is sent.
TEST_F(VolumeTest, DamageAfterAVolumeSwitchLeavesRestoreAsException) {
  write_two_volumes(false);
  dir.write("setup.002", ArchiveBuilder().tag("BAD\0").bytes());
  answers = {MessageResult::Ok};
  try {
    restore_setup();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Invalid archive type");
  }
  EXPECT_NE(progress.back().file, "");  // no final event
}

}  // namespace
}  // namespace testing_archive
