#include "inf/ini_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// A header is '[' ... ']' with the name between the '[' and the last ']'.
std::optional<std::string_view> HeaderName(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  const auto close = line.rfind(']');
  if (close == std::string_view::npos || close == 0) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    lines.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  Section* current = nullptr;  // null: before the first header, or in an unseen repeated block
  Section ignored;
  for (std::string_view raw : SplitLines(text)) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (const auto name = HeaderName(line)) {
      if (ini.Find(*name) == nullptr) {
        ini.sections_.push_back(Section{std::string(*name), {}});
        current = &ini.sections_.back();
      } else {
        if (std::none_of(ini.repeated_.begin(), ini.repeated_.end(),
                         [&](const std::string& r) { return SameText(r, *name); }))
          ini.repeated_.emplace_back(*name);
        current = &ignored;
      }
      continue;
    }
    if (current == nullptr) continue;
    const auto eq = line.find('=');
    Entry entry;
    entry.name = std::string(Trim(line.substr(0, eq)));
    if (eq != std::string_view::npos) entry.value = std::string(Unquote(Trim(line.substr(eq + 1))));
    if (!entry.name.empty()) current->entries.push_back(std::move(entry));
  }
  return ini;
}

std::optional<IniFile> IniFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return FromText(text);
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  for (const Section& s : sections_)
    if (SameText(s.name, section)) return &s;
  return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view name,
                                std::string_view def) const {
  const Section* s = Find(section);
  if (s == nullptr) return std::string(def);
  for (const Entry& e : s->entries) {
    if (!SameText(e.name, name)) continue;
    if (!e.value) return std::string(def);
    return e.value->substr(0, kValueMax);
  }
  return std::string(def);
}

bool IniFile::SectionExists(std::string_view section) const { return Find(section) != nullptr; }

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> names;
  const Section* s = Find(section);
  if (s == nullptr) return names;
  // The names go into a buffer of kNameListBytes, each followed by a zero byte, with room for a
  // final zero: the name that does not fit is cut, the rest dropped.
  std::size_t room = kNameListBytes;
  for (const Entry& e : s->entries) {
    if (room <= 2) break;
    const std::size_t take = std::min(e.name.size(), room - 2);
    names.push_back(e.name.substr(0, take));
    room -= take + 1;
  }
  return names;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
  std::vector<std::string> lines;
  for (const std::string& name : ReadSection(section))
    SetListValue(lines, name, ReadString(section, name, ""));
  return lines;
}

std::vector<std::string> IniFile::ReadSectionNames() const {
  std::vector<std::string> names;
  for (const Section& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::string> IniFile::RepeatedSections() const { return repeated_; }

void SetListValue(std::vector<std::string>& lines, const std::string& name,
                  const std::string& value) {
  const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return SameText(std::string_view(line).substr(0, line.find('=')), name);
  });
  if (value.empty()) {
    if (it != lines.end()) lines.erase(it);
  } else if (it != lines.end()) {
    *it = name + "=" + value;
  } else {
    lines.push_back(name + "=" + value);
  }
}
