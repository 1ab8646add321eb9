// How stored text is shown on a terminal: controls escaped, everything else as it is.
#include <gtest/gtest.h>

#include "tools/cabtool/entry_format.h"

namespace {

TEST(Printable, EscapesControlsAndKeepsTheRest) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"C:\\DIR\\FILE.TXT", "C:\\DIR\\FILE.TXT"},  // separators stay as they are
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},             // the C escapes
      {"\x1b[2J\x07", "\\033[2J\\a"},              // ESC and BEL
      {std::string("nul\0x", 5), "nul\\000x"},
      {"del\x7f", "del\\177"},
      {"csi\x9b"
       "2J",
       "csi\\2332J"},          // an 8-bit CSI
      {"caf\xe9", "caf\xe9"},  // a code-page letter
      {"caf\xc3\xa9 \xe2\x82\xac",
       "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 letters, continuation bytes included
      {"\xc2\x9b"
       "2J",
       "\\302\\2332J"},  // a C1 control in UTF-8
      {"\xc3", "\xc3"},  // a cut-off sequence is just a byte
  };
  for (const Case& c : cases) EXPECT_EQ(cabtool::printable(c.in), c.out) << c.in;
}

}  // namespace
