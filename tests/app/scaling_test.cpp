// The scaling factor is formed in 80-bit arithmetic; double precision would give 80 at 640
// and 160 at 1280.
#include <gtest/gtest.h>

#include "app/scaling.h"

namespace {

struct WidthCase {
  int width, factor;
};

const WidthCase kCases[] = {{640, 79},   {800, 100},  {960, 119},  {1024, 128}, {1152, 144},
                            {1280, 159}, {1366, 170}, {1600, 200}, {1680, 209}, {1920, 239}};

TEST(ScaleFactor, MatchesExtendedArithmeticForEveryCommonWidth) {
  for (const WidthCase& c : kCases) EXPECT_EQ(ScaleFactorForWidth(c.width), c.factor) << c.width;
}

// The system may leave the x87 unit at 53-bit precision; the result must not change.
TEST(ScaleFactor, HoldsWhenTheFloatingPointUnitIsSetToDoublePrecision) {
  unsigned short saved = 0, doubled = 0;
  asm volatile("fnstcw %0" : "=m"(saved));
  doubled = static_cast<unsigned short>((saved & ~0x0300) | 0x0200);
  asm volatile("fldcw %0" : : "m"(doubled));
  int at640 = ScaleFactorForWidth(640), at1280 = ScaleFactorForWidth(1280);
  unsigned short after = 0;
  asm volatile("fnstcw %0" : "=m"(after));
  asm volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(at640, 79);
  EXPECT_EQ(at1280, 159);
  EXPECT_EQ(after, doubled);  // the caller's setting is given back
}

}  // namespace
