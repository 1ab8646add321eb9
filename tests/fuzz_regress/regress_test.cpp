// Findings of the fuzz targets, each reduced to the smallest archive that showed it.
#include <gtest/gtest.h>

#include <string>

#include "archive/target_path.h"
#include "tests/fuzz/fixtures.h"
#include "tests/fuzz/restore_harness.h"

namespace {

using fuzz::ArchiveBuilder;
using fuzz::RestoreOutcome;

std::string_view view(const fuzz::Bytes& b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

RestoreOutcome restore(fuzz::Sandbox& box, const fuzz::Bytes& v1, const fuzz::RestoreSettings& s) {
  box.clear_target();
  box.write_volumes(view(v1), {}, false);
  return fuzz::run_restore(box.archive(), box.target(), s);
}

// fuzz_restore: a stored name with a zero byte after "..": the name passed the check, while the
// file layer, which stops at the zero byte, was asked to create the folder above the target.
TEST(FuzzRegress, ZeroByteInStoredNameFailsTheFileInsteadOfLeavingTheFolder) {
  using namespace std::string_literals;
  for (const std::string& name : {"C:\\..\0\0\0"s, "C:\\SUB\\..\0x"s, "C:\\A.TXT\0\\..\\..\\B"s}) {
    for (bool full : {false, true}) {
      SCOPED_TRACE(std::to_string(name.size()) + (full ? " full path" : " name only"));
      EXPECT_FALSE(archive::target_path("D:\\APP\\", name, full).has_value());

      ArchiveBuilder a;
      a.header("", 3)
          .file("C:\\GOOD.TXT", fuzz::kWorkedTime)
          .ec2({"ok"}, false)
          .file(name, fuzz::kWorkedTime)
          .ec2({"abc"}, false)
          .end();
      fuzz::Sandbox box;
      fuzz::RestoreSettings s;
      s.full_path = full;
      const auto o = restore(box, a.bytes(), s);
      ASSERT_EQ(o.kind, RestoreOutcome::Result) << o.message;
      EXPECT_FALSE(o.result);
      EXPECT_EQ(o.boxes, std::vector<std::string>{"Cannot read file"});
      EXPECT_EQ(box.target_file("GOOD.TXT"), "ok");
      EXPECT_TRUE(box.escaped().empty());
    }
  }
}

}  // namespace

namespace {

// Folder names that only look harmless to a check of ".." (trailing blanks and dots, which the
// Windows path rules trim, and "/" as a second separator): whatever the restore makes of them,
// nothing may land outside the target folder, on either file layer.
TEST(FuzzRegress, NamesThatTheSystemMayNormaliseStayInsideTheTarget) {
  for (const char* name : {"C:\\.. \\X.TXT", "C:\\..\t\\X.TXT", "C:\\...\\X.TXT", "C:\\.. .\\X.TXT",
                           "C:\\A\\.. \\..\\X.TXT", "C:\\A/../../X.TXT", "C:\\A\\..", "C:\\A\\.. ",
                           "C:\\X.TXT\\..\\..\\Y.TXT", "C:\\\\..\\X.TXT"}) {
    for (bool full : {false, true}) {
      SCOPED_TRACE(std::string(name) + (full ? " full path" : " name only"));
      ArchiveBuilder a;
      a.header("", 3).file(name, fuzz::kWorkedTime).ec2({"abc"}, false).end();
      fuzz::Sandbox box;
      fuzz::RestoreSettings s;
      s.full_path = full;
      const auto o = restore(box, a.bytes(), s);
      EXPECT_FALSE(o.foreign_exception) << o.message;
      EXPECT_TRUE(box.escaped().empty());
    }
  }
}

}  // namespace
