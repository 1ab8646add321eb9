// The reading rules of setup.inf that the installer and the medium checker share.
#include "inf/ini_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "inf/case_fold.h"
#include "inf/software_key.h"

namespace {

const char* const kSample =
    "; a comment line\r\n"
    "[Softwares]\r\n"
    "Software 1=SW1\r\n"
    "Extra=\r\n"
    "Acc=A\r\n"
    "Tools=A=B\r\n"
    "ACC=B\r\n"
    "\r\n"
    "[sw1_setup]\r\n"
    "  Software  =   Stock Manager  \r\n"
    "Version=\"Version 1.0\"\r\n"
    "Company='Acme'\r\n"
    "Mixed=\"abc'\r\n"
    "Lone=\"\r\n"
    "Empty=\r\n"
    "Blank=    \r\n"
    "Twice=first\r\n"
    "twice=second\r\n"
    "NoEquals\r\n"
    ";Software=commented out\r\n"
    "[SW1_Registry]\r\n"
    "Path=\"c:\\data\"\r\n"
    "Gone=\r\n";

TEST(IniFileTest, ReadStringFollowsTheProfileRules) {
  const IniFile ini = IniFile::FromText(kSample);
  struct Case {
    const char* section;
    const char* name;
    const char* def;
    const char* want;
  } cases[] = {
      {"SW1_Setup", "software", "d", "Stock Manager"},  // case, blanks around name and value
      {"SW1_SETUP", "Version", "d", "Version 1.0"},     // double quotes removed
      {"SW1_Setup", "Company", "d", "Acme"},            // single quotes removed
      {"SW1_Setup", "Mixed", "d", "\"abc'"},            // unequal marks stay
      {"SW1_Setup", "Lone", "d", "\""},                 // one mark is no pair
      {"SW1_Setup", "Empty", "d", ""},                  // present and empty: not the default
      {"SW1_Setup", "Blank", "d", ""},
      {"SW1_Setup", "TWICE", "d", "first"},  // first entry of a name wins
      {"SW1_Setup", "NoEquals", "d", "d"},   // no value: the default
      {"SW1_Setup", ";Software", "d", "d"},  // comments are no entries
      {"SW1_Setup", "Missing", "d", "d"},
      {"NoSuchSection", "Software", "dflt", "dflt"},
      {"SW1_Registry", "Path", "", "c:\\data"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.name, c.def), c.want) << c.section << "/" << c.name;
}

TEST(IniFileTest, ValuesAreCutAt1023Characters) {
  const std::string long_value(1500, 'x');
  const IniFile ini = IniFile::FromText("[S]\nA=" + long_value + "\nB=\"" + long_value + "\"\n");
  EXPECT_EQ(ini.ReadString("S", "A", ""), std::string(1023, 'x'));
  EXPECT_EQ(ini.ReadString("S", "B", ""), std::string(1023, 'x'));
}

TEST(IniFileTest, WholeSectionReadMergesNamesLikeAStringList) {
  const IniFile ini = IniFile::FromText(kSample);
  // Extra= gives no line; Acc and ACC give one line at the first place, named as last written,
  // with the first value; Tools=A=B keeps its whole value.
  EXPECT_EQ(ini.ReadSectionValues("softwares"),
            (std::vector<std::string>{"Software 1=SW1", "ACC=A", "Tools=A=B"}));
  EXPECT_EQ(ini.ReadSectionValues("SW1_Registry"), (std::vector<std::string>{"Path=c:\\data"}));
  EXPECT_TRUE(ini.ReadSectionValues("SW1_Files").empty());
}

// Code page 1252 pairs A-Z, À-Þ but × (0xD7) with à-þ but ÷, and Š Œ Ž Ÿ with š œ ž ÿ; every
// other byte is its own case.
TEST(CaseFoldTest, Cp1252PairsEveryLetterWithItsOtherCase) {
  const CaseFold& fold = CaseFold::Cp1252();
  std::vector<std::pair<int, int>> pairs;
  for (int c = 'A'; c <= 'Z'; ++c) pairs.emplace_back(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pairs.emplace_back(c, c + 32);
  for (auto p : {std::pair{0x8A, 0x9A}, {0x8C, 0x9C}, {0x8E, 0x9E}, {0x9F, 0xFF}})
    pairs.push_back(p);
  std::vector<int> want(256);
  for (int c = 0; c < 256; ++c) want[c] = c;
  for (auto [upper, lower] : pairs) want[upper] = lower;
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(static_cast<unsigned char>(fold.Fold(char(c))), want[c]) << "byte " << c;
  EXPECT_TRUE(fold.Same("\xC0\xD7\xDE", "\xE0\xD7\xFE"));
  EXPECT_FALSE(fold.Same("\xD7", "\xF7"));
  EXPECT_FALSE(fold.Same("\xDF", "\xFF"));  // ß and ÿ are not a pair
}

TEST(IniFileTest, SoftwareKeyIsTheTextAfterTheLastEquals) {
  EXPECT_EQ(SoftwareKey("Software 1=SW1"), "SW1");
  EXPECT_EQ(SoftwareKey("Tools=A=B"), "B");
  EXPECT_EQ(SoftwareKey("NoKey"), "");
  EXPECT_EQ(SoftwareKey("Trailing="), "");
}

TEST(IniFileTest, NameListIsCutAt8192BytesWithZeroBytes) {
  // 100-character names take 101 bytes each: 81 fit whole (8181 bytes), the 82nd is cut so that
  // the list and its final zero byte fill the 8192 bytes.
  std::string text = "[S]\n";
  for (int i = 0; i < 100; ++i) {
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%03d", i);
    text += prefix + std::string(97, 'n') + "=v\n";
  }
  const IniFile ini = IniFile::FromText(text);
  const auto names = ini.ReadSection("S");
  ASSERT_EQ(names.size(), 82u);
  EXPECT_EQ(names[80].substr(0, 3), "080");
  EXPECT_EQ(names[81], "081" + std::string(6, 'n'));  // 8192 - 8181 - 2
  // The cut name matches no entry, so the whole-section read stops after the 81 whole ones.
  EXPECT_EQ(ini.ReadSectionValues("S").size(), 81u);
}

TEST(IniFileTest, RepeatedSectionHeaderBlocksAreNotSeen) {
  const IniFile ini = IniFile::FromText(
      "stray=before any header\n"
      "[A]\nx=1\n[B]\ny=2\n[a]\nx=3\nz=4\n[ B ]\n");
  EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
  EXPECT_EQ(ini.ReadString("A", "z", "none"), "none");
  EXPECT_EQ(ini.ReadSectionValues("A"), (std::vector<std::string>{"x=1"}));
  EXPECT_EQ(ini.ReadSectionNames(), (std::vector<std::string>{"A", "B", "a", "B"}));
  EXPECT_EQ(ini.RepeatedSections(), (std::vector<std::string>{"a", "B"}));
  EXPECT_EQ(ini.ReadString("", "stray", "no"), "no");
}

// Names once matched without regard to the case of A-Z only, so an accented name written in the
// other case was not found.
TEST(IniFileTest, AccentedNamesMatchInEitherCase) {
  // Code page 1252: "[\xC9T\xC9]" is ÉTÉ, "\x8A" Š, "\x9F" Ÿ.
  const IniFile ini = IniFile::FromText(
      "[\xC9t\xC9]\n\x8Akoda=1\n\x9F"
      "es=2\nStra\xDF"
      "e=3\n[\xE9T\xE9]\nlater=4\n");
  EXPECT_EQ(ini.ReadString("\xE9T\xE9", "\x9Akoda", ""), "1");
  EXPECT_EQ(ini.ReadString("\xC9T\xC9",
                           "\xFF"
                           "ES",
                           ""),
            "2");
  EXPECT_EQ(ini.ReadString("\xC9T\xC9", "STRASSE", "none"), "none");  // ß has no capital
  EXPECT_EQ(ini.ReadString("\xE9t\xE9", "later", "none"), "none");    // a repeated header
  EXPECT_EQ(ini.RepeatedSections(), (std::vector<std::string>{"\xE9T\xE9"}));
}

TEST(IniFileTest, LoadSaysWhyAFileCannotBeRead) {
  const auto folder = std::filesystem::temp_directory_path();
  std::string problem;
  EXPECT_FALSE(IniFile::Load(folder.string(), &problem).has_value());
  EXPECT_EQ(problem, folder.string() + " is a folder, not a file");
  const auto missing = (folder / "inf_test_no_such.inf").string();
  EXPECT_FALSE(IniFile::Load(missing, &problem).has_value());
  EXPECT_EQ(problem, missing + " does not exist");
}

TEST(IniFileTest, LoadReadsAFileAndReportsAMissingOne) {
  const auto path = std::filesystem::temp_directory_path() / "inf_test_load.inf";
  { std::ofstream(path, std::ios::binary) << "[Softwares]\nOne=K1\n"; }
  const auto ini = IniFile::Load(path.string());
  ASSERT_TRUE(ini.has_value());
  EXPECT_EQ(ini->ReadString("softwares", "one", ""), "K1");
  std::filesystem::remove(path);
  EXPECT_FALSE(IniFile::Load(path.string()).has_value());
}

}  // namespace
