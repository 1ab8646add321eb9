// Damaged media: every truncation of each fixture archive and a set of single-byte changes at
// every position of its header and first entries. A restore must end with one of the outcomes
// the format allows, within the work its input allows, and leave the files before the damage
// intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/fuzz/fixtures.h"
#include "tests/fuzz/restore_harness.h"

namespace {

using fuzz::Fixture;
using fuzz::RestoreOutcome;

struct Damage {
  int volume;         // 1 or 2: the volume damaged
  std::size_t where;  // the first byte that differs from (or is missing in) the fixture
};

std::string describe(const Fixture& f, const Damage& d, const std::string& what) {
  return f.name + " volume " + std::to_string(d.volume) + " " + what + " at " +
         std::to_string(d.where);
}

// The outcomes the format allows, and the bound on the work done.
void expect_allowed(const RestoreOutcome& o, std::size_t v1, std::size_t v2, int ok_answers,
                    const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_FALSE(o.foreign_exception) << o.message;
  EXPECT_LE(o.chunks, fuzz::chunk_bound(v1, v2, ok_answers));
  EXPECT_TRUE(o.percent_in_range);
  EXPECT_LE(o.prompts, ok_answers + 1);
  if (o.kind == RestoreOutcome::Threw) {
    EXPECT_FALSE(o.message.empty());
    EXPECT_TRUE(o.boxes.empty());
  } else {
    EXPECT_TRUE(o.final_event);
    EXPECT_LE(o.boxes.size(), 1u);
    for (const auto& box : o.boxes) EXPECT_EQ(box, "Cannot read file");
    if (o.result) {
      EXPECT_TRUE(o.boxes.empty());
    }
  }
}

// Files whose data stream ends before the damage are there in full; with `prefixes`, every
// other file that is there holds a beginning of its contents (a cut never invents bytes).
void expect_files(const fuzz::Sandbox& box, const Fixture& f, const Damage& d, bool prefixes,
                  const std::string& where) {
  SCOPED_TRACE(where);
  for (const auto& file : f.files) {
    const bool before = file.volume < d.volume || (file.volume == d.volume && file.end <= d.where);
    if (before) {
      EXPECT_TRUE(box.target_has(file.name)) << file.name;
      EXPECT_EQ(box.target_file(file.name), file.contents) << file.name;
    } else if (prefixes && box.target_has(file.name)) {
      const std::string got = box.target_file(file.name);
      EXPECT_EQ(got, file.contents.substr(0, got.size())) << file.name;
    }
  }
  EXPECT_TRUE(box.escaped().empty());
}

RestoreOutcome restore(fuzz::Sandbox& box, const fuzz::Bytes& v1, const fuzz::Bytes& v2,
                       bool has_v2) {
  box.clear_target();
  box.write_volumes(std::string_view(reinterpret_cast<const char*>(v1.data()), v1.size()),
                    std::string_view(reinterpret_cast<const char*>(v2.data()), v2.size()), has_v2);
  fuzz::RestoreSettings settings;
  settings.ok_answers = 1;
  return fuzz::run_restore(box.archive(), box.target(), settings);
}

class DamageSweep : public ::testing::TestWithParam<Fixture> {
 protected:
  fuzz::Sandbox box_;
};

// The intact fixture restores completely: the sweeps below measure against it.
TEST_P(DamageSweep, IntactArchiveRestoresEveryFile) {
  const Fixture& f = GetParam();
  const auto o = restore(box_, f.volume1, f.volume2, !f.volume2.empty());
  ASSERT_EQ(o.kind, RestoreOutcome::Result) << o.message;
  EXPECT_TRUE(o.result);
  expect_files(box_, f, Damage{3, 0}, false, f.name);
}

TEST_P(DamageSweep, EveryTruncation) {
  const Fixture& f = GetParam();
  const bool spanned = !f.volume2.empty();
  for (std::size_t cut = 0; cut < f.volume1.size(); ++cut) {
    const fuzz::Bytes v1(f.volume1.begin(), f.volume1.begin() + cut);
    const auto o = restore(box_, v1, f.volume2, spanned);
    const Damage d{1, cut};
    expect_allowed(o, v1.size(), f.volume2.size(), 1, describe(f, d, "cut"));
    if (cut < f.header_size) {
      EXPECT_EQ(o.kind, RestoreOutcome::Threw);
      EXPECT_EQ(o.message, "Cannot read archive") << describe(f, d, "cut");
    }
    expect_files(box_, f, d, true, describe(f, d, "cut"));
  }
  for (std::size_t cut = 0; cut < f.volume2.size(); ++cut) {
    const fuzz::Bytes v2(f.volume2.begin(), f.volume2.begin() + cut);
    const auto o = restore(box_, f.volume1, v2, true);
    const Damage d{2, cut};
    expect_allowed(o, f.volume1.size(), v2.size(), 1, describe(f, d, "cut"));
    expect_files(box_, f, d, true, describe(f, d, "cut"));
  }
}

// The header and the first two entries: every position, with values that flip signs, zero or
// saturate a length, or nudge a character.
TEST_P(DamageSweep, SingleByteChangesOfHeaderAndFirstEntries) {
  const Fixture& f = GetParam();
  const bool spanned = !f.volume2.empty();
  const std::size_t last =
      std::min(f.volume1.size(), f.files.size() > 1 && f.files[1].volume == 1 ? f.files[1].end + 16
                                                                              : f.volume1.size());
  for (std::size_t pos = 0; pos < std::min<std::size_t>(last, 160); ++pos) {
    const uint8_t was = f.volume1[pos];
    for (uint8_t to :
         {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x7F), uint8_t(0x80), uint8_t(was ^ 0x01),
          uint8_t(was ^ 0x80), uint8_t(was + 1), uint8_t(was - 1), uint8_t(was ^ 0x20)}) {
      if (to == was) continue;
      fuzz::Bytes v1 = f.volume1;
      v1[pos] = to;
      const auto o = restore(box_, v1, f.volume2, spanned);
      const Damage d{1, pos};
      const std::string where = describe(f, d, "byte " + std::to_string(to));
      expect_allowed(o, v1.size(), f.volume2.size(), 1, where);
      expect_files(box_, f, d, false, where);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DamageSweep, ::testing::ValuesIn(fuzz::fixtures()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
