// Reads setup.inf by the rules the installer relies on (the Windows profile functions' rules):
//  - section and entry names match without regard to letter case;
//  - blanks (space, tab) around a name and around a value are dropped, and one pair of equal
//    quotation marks (' or ") around a value is removed;
//  - within a section the first entry of a name wins; a value is cut at 1023 characters;
//  - an entry present with an empty value reads as "", not as the default.
// Decisions where the profile functions leave room (the file format does not use these):
//  - a line whose first non-blank character is ';' is a comment: never an entry, never listed;
//  - a line without '=' is listed as an entry name but has no value (it reads as the default);
//  - an entry with an empty name is neither listed nor found;
//  - a section header repeated further down starts a block that is never seen: lookups stop at
//    the first block of a name, as the profile functions do. RepeatedSections() names them so
//    that a checker can warn;
//  - lines before the first header belong to no section.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
 public:
  static constexpr std::size_t kValueMax = 1023;        // the reader's 1024-byte buffer
  static constexpr std::size_t kNameListBytes = 8192;   // names, each with a zero byte

  IniFile() = default;  // an empty file: every read gives its default
  static IniFile FromText(std::string_view text);
  // Empty when the file cannot be read.
  static std::optional<IniFile> Load(const std::string& path);

  std::string ReadString(std::string_view section, std::string_view name,
                         std::string_view def) const;
  bool SectionExists(std::string_view section) const;
  // Entry names of the section in file order, cut like the profile functions' 8192-byte list.
  std::vector<std::string> ReadSection(std::string_view section) const;
  // "name=value" lines merged like a string list's Values[] (see ReadSectionValues below).
  std::vector<std::string> ReadSectionValues(std::string_view section) const;
  // Names of the sections in file order, each once.
  std::vector<std::string> ReadSectionNames() const;
  // Names of sections whose header appears more than once (later blocks are ignored).
  std::vector<std::string> RepeatedSections() const;

 private:
  struct Entry {
    std::string name;
    std::optional<std::string> value;  // none for a line without '='
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  const Section* Find(std::string_view section) const;

  std::vector<Section> sections_;
  std::vector<std::string> repeated_;
};

// Sets the line "name=value" of a list of lines as a string list's Values[name] := value does:
// replaces the line whose part before its first '=' equals name (ignoring case), appends when
// there is none, and removes the line when value is empty.
void SetListValue(std::vector<std::string>& lines, const std::string& name,
                  const std::string& value);

bool SameText(std::string_view a, std::string_view b);
