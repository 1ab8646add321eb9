// Reads setup.inf by the rules the installer relies on (the Windows profile functions' rules):
//  - section and entry names match without regard to letter case, folded through the ANSI code
//    page (inf/case_fold.h), so accented letters match their other case too;
//  - blanks (space, tab) around a name and around a value are dropped, and one pair of equal
//    quotation marks (' or ") around a value is removed;
//  - within a section the first entry of a name wins; a value is cut at 1023 characters;
//  - an entry present with an empty value reads as "", not as the default.
// Where the file format leaves the reading open, the reader does what the system's profile
// functions do (held against them in tests/inf/profile_diff_test.cpp):
//  - a line whose first non-blank character is ';' is a comment: never an entry, never listed;
//  - a line without '=' is no entry name in the name list and reads as the default;
//  - a section header repeated further down starts a block that is never seen: lookups stop at
//    the first block of a name. The list of section names shows every header, and
//    RepeatedSections() names the repeated ones so that a checker can warn;
//  - lines before the first header belong to no section.
// One decision of its own: an entry with an empty name is neither listed nor found.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "inf/case_fold.h"

class IniFile {
 public:
  static constexpr std::size_t kValueMax = 1023;       // the reader's 1024-byte buffer
  static constexpr std::size_t kNameListBytes = 8192;  // names, each with a zero byte

  // Lookups take time in proportion to the name's length, not to the file's size. The fold
  // must outlive the reader.
  IniFile() = default;  // an empty file: every read gives its default
  static IniFile FromText(std::string_view text, const CaseFold& fold = CaseFold::Cp1252());
  // Empty when the file cannot be read; *problem then says why, in words for the user.
  static std::optional<IniFile> Load(const std::string& path, std::string* problem = nullptr,
                                     const CaseFold& fold = CaseFold::Cp1252());

  std::string ReadString(std::string_view section, std::string_view name,
                         std::string_view def) const;
  bool SectionExists(std::string_view section) const;
  // Entry names of the section in file order, cut like the profile functions' 8192-byte list.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // "name=value" lines as a string list's Values[name] := value builds them name by name: names
  // equal but for case give one line, at the place of the first, written as the last, with the
  // first entry's value; a name with an empty value gives no line.
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  // The section's lines as the system's whole-section read gives them: "name=value" with the
  // value as written (quotes kept, not cut), "name" for a line without '='.
  std::vector<std::string> ReadSectionLines(std::string_view section) const;
  // Names of the section headers in file order, a repeated header as often as it appears.
  std::vector<std::string> ReadSectionNames() const;
  // Names of sections whose header appears more than once (later blocks are ignored).
  std::vector<std::string> RepeatedSections() const;

 private:
  struct Entry {
    std::string name;
    std::optional<std::string> value;  // as written, blanks dropped; none for a line without '='
  };
  using Index = std::unordered_map<std::string, std::size_t>;  // folded name -> position
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    Index first;  // the first entry of each name
  };
  const Section* Find(std::string_view section) const;

  const CaseFold* fold_ = &CaseFold::Cp1252();
  std::vector<Section> sections_;
  std::vector<std::string> headers_;  // every header, in file order
  Index index_;
  std::vector<std::string> repeated_;
};

// Equal but for the letter case of A-Z, as the run-time library's SameText compares names that
// are plain ASCII by nature (colour identifiers, macros).
bool SameText(std::string_view a, std::string_view b);
