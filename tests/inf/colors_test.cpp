// Colour values: names, numbers, and the conversion error the wizard shows.
#include "inf/colors.h"

#include <gtest/gtest.h>

#include "base/exception.h"

namespace {

using inf::StringToColor;

// Colour names match in any case, and the system colours carry the 0x80000000 bit. "$" marks hex,
// decimals accept leading blanks, a sign and leading zeros, and negatives wrap, so "-1" gives
// 0xFFFFFFFF.
TEST(ColorsTest, NamesAndNumbersConvert) {
  struct Case {
    const char* text;
    uint32_t want;
  } cases[] = {
      {"clred", 0x000000FF},
      {"CLBLUE", 0x00FF0000},
      {"clBlack", 0},
      {"clAqua", 0x00FFFF00},
      {"clSilver", 0x00C0C0C0},
      {"clScrollBar", 0x80000000},
      {"clBtnFace", 0x8000000F},
      {"clInfoBk", 0x80000018},
      {"clNone", 0x1FFFFFFF},
      {"$0000FF", 0x000000FF},
      {"$ff0000", 0x00FF0000},
      {"16711680", 0x00FF0000},
      {"  255", 0xFF},
      {"+7", 7},
      {"-1", 0xFFFFFFFF},
      {"$FFFFFFFF", 0xFFFFFFFF},
      {"2147483647", 0x7FFFFFFF},
      {"-2147483648", 0x80000000},
      {"$80000005", 0x80000005},
      {"007", 7},
  };
  // The cast compares the result as a 32-bit pattern, whatever its signed type.
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<uint32_t>(StringToColor(c.text)), c.want) << c.text;
}

// The cases cover trailing blanks, blanks before a name, values outside 32 bits, "0x" prefixes and
// a sign before "$".
TEST(ColorsTest, AnythingElseRaisesTheConversionError) {
  const char* bad[] = {"",       "  ",   "red", "clRedd", "12 ",        "12a",         "$",
                       "$1G",    "-$FF", "+",   "0x10",   "2147483648", "-2147483649", "$100000000",
                       " clRed", "1.5"};
  for (const char* text : bad) {
    try {
      StringToColor(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const EConvertError& e) {
      // The message quotes the whole input, blanks included.
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

}  // namespace
