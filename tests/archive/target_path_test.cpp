// Where stored names go, and that no stored name can lead out of the target folder.
#include "archive/target_path.h"

#include <gtest/gtest.h>

#include "archive/format.h"

namespace {

// With full_path, the drive part is dropped and the rest goes under the folder. Without it, only
// the last name is used. An empty folder leaves the stored name unchanged either way.
TEST(TargetPath, StoredNamesMapByTheThreeRules) {
  struct Case {
    std::string folder, name;
    bool full_path;
    std::string expected;
  };
  const Case cases[] = {
      {"D:\\APP\\", "C:\\DATA\\X.DAT", true, "D:\\APP\\DATA\\X.DAT"},
      {"D:\\APP\\", "C:\\DATA\\X.DAT", false, "D:\\APP\\X.DAT"},
      {"", "C:\\DATA\\X.DAT", true, "C:\\DATA\\X.DAT"},
      {"", "C:\\DATA\\X.DAT", false, "C:\\DATA\\X.DAT"},
      {"D:\\APP\\", "C:X.DAT", false, "D:\\APP\\X.DAT"},  // file name after ":"
      {"D:\\APP\\", "C:\\A\\.\\B..C\\X", true,
       "D:\\APP\\A\\.\\B..C\\X"},  // "." and "B..C" stay inside
  };
  for (const auto& c : cases)
    EXPECT_EQ(archive::target_path(c.folder, c.name, c.full_path), c.expected) << c.name;
}

// Any ".." part is refused, even "A/../X", which would stay inside; "/" counts as a separator, and
// a second drive or a colon inside a name is refused too.
TEST(TargetPath, NamesLeadingOutsideAreRefused) {
  for (const char* name :
       {"C:\\..\\X", "C:\\A\\..\\..\\X", "C:\\..", "C:\\A/../X", "C:\\E:\\X", "C:\\A\\X:stream"})
    EXPECT_EQ(archive::target_path("D:\\APP\\", name, true), std::nullopt) << name;
  // Without full_path, only the last name is used, but "." or ".." as that name is refused, and so
  // is a ".." earlier in the name.
  for (const char* name : {"C:\\..", "C:\\.", "C:\\A/../../X"})
    EXPECT_EQ(archive::target_path("D:\\APP\\", name, false), std::nullopt) << name;
}

// Both file layers walk a path below the target folder as these folders and this last name.
TEST(TargetPath, PathsBelowAFolderSplitIntoFoldersAndTheLastName) {
  struct Case {
    std::string below;
    std::vector<std::string> folders;
    std::string leaf;
  };
  const Case cases[] = {
      {"X.DAT", {}, "X.DAT"},
      {"DATA\\SUB\\X.DAT", {"DATA", "SUB"}, "X.DAT"},
      {"\\DATA\\\\.\\X.DAT\\", {"DATA"}, "X.DAT"},  // empty and "." parts fall away
      {"DATA/X.DAT", {"DATA"}, "X.DAT"},
      {"", {}, ""},  // no name at all
  };
  for (const auto& c : cases) {
    const auto split = archive::split_below(c.below);
    ASSERT_TRUE(split) << c.below;
    EXPECT_EQ(split->folders, c.folders) << c.below;
    EXPECT_EQ(split->leaf, c.leaf) << c.below;
  }
  // ".." is refused in split_below as well, even where it would stay below the folder.
  EXPECT_EQ(archive::split_below("DATA\\..\\X.DAT"), std::nullopt);
}

TEST(ArchiveFormat, VolumeNamesAndDateTimes) {
  // The number after "NEXT:DISK" replaces the extension of the first volume's name.
  EXPECT_EQ(archive::volume_path("D:\\SRC\\setup.cab", archive::volume_number_text("NEXT:DISK002")),
            "D:\\SRC\\setup.002");
  // The dot in the folder "S.X" is not taken as an extension, and a name without one gets the
  // number appended.
  EXPECT_EQ(archive::volume_path("D:\\S.X\\setup", "010"), "D:\\S.X\\setup.010");
  EXPECT_TRUE(archive::is_volume_marker("NEXT:DISKfoo"));
  // The whole prefix "NEXT:DISK" is required, and whatever follows it is accepted.
  EXPECT_FALSE(archive::is_volume_marker("NEXT:DIS"));
  const archive::DosDateTime t{2043, 12, 31, 23, 59, 58};
  const auto back = archive::unpack_dos_date_time(archive::pack_dos_date_time(t));
  EXPECT_EQ(
      (std::vector<int>{back.year, back.month, back.day, back.hour, back.minute, back.second}),
      (std::vector<int>{2043, 12, 31, 23, 59, 58}));
  // The date half is (1998 - 1980) << 9 | 3 << 5 | 15 = 0x246F, and the time half is 12 << 11 | 30
  // << 5 | 0 = 0x63C0.
  EXPECT_EQ(archive::pack_dos_date_time({1998, 3, 15, 12, 30, 0}), 0x246F63C0);
}

}  // namespace
