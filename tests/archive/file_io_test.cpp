// The file layer on this platform: folders with parents, stored date-times that survive a round
// trip through the file system, listings, and appending.
#include "archive/file_io.h"

#include <gtest/gtest.h>

#include "archive/format.h"
#include "tests/common/archive_builder.h"
#include "tests/common/scratch_folder.h"

namespace {

using test_common::ScratchFolder;

TEST(FileIo, FoldersFilesAndDateTimes) {
  ScratchFolder dir;
  // One call creates every missing level, parents included.
  ASSERT_TRUE(archive::make_folders(dir.path("a\\b\\c")));
  EXPECT_TRUE(archive::folder_exists(dir.path("a\\b")));
  EXPECT_FALSE(archive::file_exists(dir.path("a\\b")));  // a folder is not a file
  // A folder has no file date-time, so the answer is empty rather than a value.
  EXPECT_EQ(archive::file_dos_time(dir.path("a\\b")), std::nullopt);

  archive::File f;
  ASSERT_TRUE(f.create(dir.path("a\\b\\c\\f.txt")));
  ASSERT_TRUE(f.write("abc", 3));
  // Fields are year, month, day, hour, minute and second; the second is even because the DOS
  // format keeps seconds in two-second steps.
  const int32_t stamp = archive::pack_dos_date_time({2001, 7, 4, 9, 15, 42});
  ASSERT_TRUE(f.set_dos_time(stamp));
  f.close();
  EXPECT_EQ(archive::file_dos_time(dir.path("a\\b\\c\\f.txt")), stamp);

  // Appending keeps the three bytes already written, so "de" lands after them.
  ASSERT_TRUE(f.open_append(dir.path("a\\b\\c\\f.txt")));
  ASSERT_TRUE(f.write("de", 2));
  f.close();
  EXPECT_EQ(dir.read("a\\b\\c\\f.txt"), "abcde");

  ASSERT_TRUE(f.open_read(dir.path("a\\b\\c\\f.txt")));
  EXPECT_EQ(f.size(), 5);
  ASSERT_TRUE(f.skip(3));
  char buf[8] = {};
  // Eight bytes are asked for, but after the skip only two remain, and read returns the count it
  // actually delivered.
  EXPECT_EQ(f.read(buf, sizeof buf), 2);
  EXPECT_EQ(std::string(buf, 2), "de");
  // A missing file makes open_read fail instead of creating the file.
  EXPECT_FALSE(archive::File().open_read(dir.path("a\\missing")));
}

TEST(FileIo, ListFolderGivesNamesKindsSizesAndTimes) {
  ScratchFolder dir;
  dir.write("z.bin", std::string(7, 'z'));
  archive::make_folders(dir.path("sub"));
  const int32_t stamp = archive::pack_dos_date_time({2010, 1, 2, 3, 4, 6});
  archive::set_file_dos_time(dir.path("z.bin"), stamp);
  // The listing holds the folder and the file; the test expects "sub" first, then "z.bin" with its
  // size and its stored time.
  const auto list = archive::list_folder(dir.path());
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].name, "sub");
  EXPECT_TRUE((*list)[0].is_folder);
  EXPECT_EQ((*list)[1].name, "z.bin");
  EXPECT_EQ((*list)[1].size, 7u);
  EXPECT_EQ((*list)[1].dos_time, stamp);
  // An absent folder gives an empty optional, not an empty list.
  EXPECT_FALSE(archive::list_folder(dir.path("none")));
}

}  // namespace
