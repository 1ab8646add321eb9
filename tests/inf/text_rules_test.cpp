// The text rules every layer shares: the blank trim (codes 0 to 32, not only spaces) and the
// parts of a path around its last "\" or ":".
#include "base/text_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(TextRules, TrimAndBlankTakeEveryCodeUpTo32) {
  const struct {
    std::string in, trimmed;
  } cases[] = {
      {"", ""},
      {"  Stock Manager \t", "Stock Manager"},
      {std::string("\0\x01\x1F x", 5), "x"},
      {"a \r\n", "a"},
      {"inner  blanks", "inner  blanks"},
      {"\x7F", "\x7F"},  // DEL and high characters are not blanks
      {" \xA0 ", "\xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::Trim(c.in), c.trimmed) << c.in;
    EXPECT_EQ(text::IsBlank(c.in), c.trimmed.empty()) << c.in;
  }
}

TEST(TextRules, FolderAndFileNamePartsSplitAtTheLastBackslashOrColon) {
  const struct {
    const char *path, *folder, *name;
  } cases[] = {
      {"c:\\program files\\stock\\stock.exe", "c:\\program files\\stock\\", "stock.exe"},
      {"c:stock.exe", "c:", "stock.exe"},
      {"stock.exe", "", "stock.exe"},
      {"c:\\a\\", "c:\\a\\", ""},
      {"\\\\server\\share\\x.dat", "\\\\server\\share\\", "x.dat"},
      {"a/b.txt", "", "a/b.txt"},  // "/" is no separator here
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(text::FileNamePart(c.path), c.name) << c.path;
  }
}

}  // namespace
