// Our setup.inf reader held against the system's own profile functions, which no one here
// wrote: generated files (case, blanks, quotes, duplicates, empty values, long lines, missing
// "=", repeated sections, high characters) read both ways must give the same answers. Where
// they may not, the rule is the reader's on purpose and listed below with its reason.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <set>

#include "inf/ini_file.h"
#include "sys/ansi_case_fold.h"
#include "tests/common/scratch_folder.h"

namespace {

// Splits a list of zero-terminated strings (ending with an empty one).
std::vector<std::string> ZeroList(const std::vector<char>& buffer, DWORD length) {
  std::vector<std::string> out;
  for (DWORD i = 0; i < length;) {
    const std::string item(&buffer[i]);
    if (item.empty()) break;
    out.push_back(item);
    i += DWORD(item.size()) + 1;
  }
  return out;
}

struct Profile {
  std::string path;

  std::vector<std::string> SectionNames() const {
    std::vector<char> buffer(1 << 20);
    const DWORD n =
        GetPrivateProfileSectionNamesA(buffer.data(), DWORD(buffer.size()), path.c_str());
    return ZeroList(buffer, n);
  }
  // The name list as the reader's 8192-byte buffer takes it.
  std::vector<std::string> Names(const std::string& section) const {
    std::vector<char> buffer(IniFile::kNameListBytes, '\0');
    const DWORD n = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                             DWORD(buffer.size()), path.c_str());
    return ZeroList(buffer, n);
  }
  std::string Value(const std::string& section, const std::string& name, const char* def) const {
    char buffer[IniFile::kValueMax + 1] = {};
    GetPrivateProfileStringA(section.c_str(), name.c_str(), def, buffer, sizeof buffer,
                             path.c_str());
    return buffer;
  }
  std::vector<std::string> SectionLines(const std::string& section) const {
    std::vector<char> buffer(1 << 20);
    const DWORD n = GetPrivateProfileSectionA(section.c_str(), buffer.data(), DWORD(buffer.size()),
                                              path.c_str());
    return ZeroList(buffer, n);
  }
};

// Pieces the files are made of: names that differ only in case (also in accented letters),
// blanks, quotes, empty and long values.
const char* const kSectionNames[] = {"Softwares",
                                     "SOFTWARES",
                                     "sw1_Setup",
                                     "SW1_SETUP",
                                     "\xC9t\xE9",
                                     "\xE9T\xC9",
                                     "\x8A"
                                     "koda",
                                     "\x9A"
                                     "KODA",
                                     "a b",
                                     "Files"};
const char* const kNames[] = {"Software",
                              "software",
                              "SOFTWARE",
                              "Version",
                              "\xC0la",
                              "\xE0LA",
                              "\x9F"
                              "es",
                              "\xFF"
                              "ES",
                              "Stra\xDF"
                              "e",
                              "x y",
                              "1",
                              "Path"};
const char* const kValues[] = {
    "",   "v",   "Stock Manager", "\"quoted\"", "'single'",         "\"mixed'",
    "\"", "a=b", "\xE9t\xE9",     "c:\\data",   "  inner  blanks  "};

class FileMaker {
 public:
  explicit FileMaker(unsigned seed) : rng_(seed) {}

  std::string Make() {
    std::string text;
    const int lines = Pick(40) + 1;
    for (int i = 0; i < lines; ++i) text += Line() + (Pick(4) == 0 ? "\n" : "\r\n");
    return text;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  template <typename T, std::size_t N>
  std::string Any(T (&items)[N]) {
    return items[Pick(int(N))];
  }
  std::string Blanks() {
    static const char* const kBlanks[] = {"", "", "", " ", "  ", "\t", " \t "};
    return Any(kBlanks);
  }
  std::string Value() {
    switch (Pick(12)) {
      case 0: return std::string(900 + Pick(300), 'L');  // around the 1023 cut
      case 1: return "\"" + std::string(1020 + Pick(8), 'Q') + "\"";
      default: return Any(kValues);
    }
  }
  std::string Line() {
    switch (Pick(10)) {
      case 0:
      case 1: return Blanks() + "[" + Blanks() + Any(kSectionNames) + Blanks() + "]" + Blanks();
      case 2: return Blanks() + Any(kNames);  // no "="
      case 3: return "";
      case 4: return "; " + Any(kNames) + "=commented";
      default: return Blanks() + Any(kNames) + Blanks() + "=" + Blanks() + Value() + Blanks();
    }
  }
  std::mt19937 rng_;
};

// Where the reader differs from the profile functions on purpose, with the reason:
//  - Letter case: the reading rules match names "without regard to letter case", accented
//    letters included, so the reader folds through the ANSI code page (its own table test, and
//    AnsiCaseFold below). Wine's profile functions fold A-Z only. The comparisons below run the
//    reader with an A-Z fold, so that every other rule is held to the system's.
//  - A quoted value of exactly 1023 characters: the rules read a value up to 1023 characters
//    and without its quotation marks, so it reads whole; Wine's profile functions then drop its
//    last character as well (they cut first and take the closing mark off after). Accepted
//    below only in exactly that shape.
//  - An entry with an empty name ("=value"): the reader neither lists nor finds it; the file
//    format has no use for it. The generated files hold none.
CaseFold AsciiFold() {
  CaseFold::Table t{};
  for (int i = 0; i < 256; ++i)
    t[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  return CaseFold(t);
}
const CaseFold kAsciiFold = AsciiFold();

class ProfileDiffTest : public ::testing::Test {
 protected:
  // A new name per file: the profile functions keep recently read files cached.
  Profile Write(const std::string& text) {
    const std::string path = folder_ + "\\f" + std::to_string(written_++) + ".inf";
    std::ofstream(path, std::ios::binary) << text;
    return Profile{path};
  }
  test_common::ScratchFolder scratch_{"profile_diff"};
  const std::string folder_ = scratch_.path();
  int written_ = 0;
};

std::string Show(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out.size() > 80 ? out.substr(0, 30) + "...(" + std::to_string(s.size()) + ")" : out;
}

std::string ShowFile(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t nl = std::min(text.find('\n', start), text.size());
    out += "  | " + Show(text.substr(start, nl - start)) + "\n";
    start = nl + 1;
  }
  return out;
}

std::string Show(const std::vector<std::string>& list) {
  std::string out = "{";
  for (const std::string& item : list) out += " \"" + Show(item) + "\"";
  return out + " }";
}

TEST_F(ProfileDiffTest, GeneratedFilesReadAsTheSystemReadsThem) {
  ASSERT_EQ(GetACP(), 1252u) << "the generated names assume code page 1252";
  int differences = 0;
  for (unsigned seed = 1; seed <= 300 && differences < 20; ++seed) {
    const std::string text = FileMaker(seed).Make();
    const Profile profile = Write(text);
    const IniFile ini = IniFile::FromText(text, kAsciiFold);
    const auto note = [&](const std::string& what, const auto& ours, const auto& theirs) {
      if (ours == theirs) return;
      ++differences;
      ADD_FAILURE() << "seed " << seed << ": " << what << "\n  ours:   " << Show(ours)
                    << "\n  system: " << Show(theirs) << "\nfile:\n"
                    << ShowFile(text);
    };
    note("section names", ini.ReadSectionNames(), profile.SectionNames());
    for (const char* section : kSectionNames) {
      note(std::string("names of ") + Show(section), ini.ReadSection(section),
           profile.Names(section));
      for (const char* name : kNames) {
        const std::string ours = ini.ReadString(section, name, "<default>");
        const std::string theirs = profile.Value(section, name, "<default>");
        if (ours.size() == IniFile::kValueMax && theirs == ours.substr(0, ours.size() - 1))
          continue;  // the quoted 1023-character value, listed above
        note(Show(section) + "/" + Show(name), ours, theirs);
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(ProfileDiffTest, TheWholeSectionReadGivesTheSystemsLines) {
  for (unsigned seed = 1000; seed <= 1100; ++seed) {
    const std::string text = FileMaker(seed).Make();
    const Profile profile = Write(text);
    const IniFile ini = IniFile::FromText(text, kAsciiFold);
    for (const char* section : kSectionNames) {
      const auto ours = ini.ReadSectionLines(section);
      const auto theirs = profile.SectionLines(section);
      if (ours != theirs)
        ADD_FAILURE() << "seed " << seed << " " << Show(section) << "\n  ours:   " << Show(ours)
                      << "\n  system: " << Show(theirs) << "\n"
                      << ShowFile(text);
    }
  }
}

TEST(AnsiCaseFold, IsTheCp1252TableOnASystemWithThatCodePage) {
  ASSERT_EQ(GetACP(), 1252u);
  EXPECT_EQ(sys::AnsiCaseFold().table(), CaseFold::Cp1252().table());
}

}  // namespace
