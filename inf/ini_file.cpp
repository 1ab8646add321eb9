#include "inf/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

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
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

IniFile IniFile::FromText(std::string_view text, const CaseFold& fold) {
  IniFile ini;
  ini.fold_ = &fold;
  Section* current = nullptr;  // null: before the first header, or in an unseen repeated block
  Section ignored;
  Index repeated;
  for (std::string_view raw : SplitLines(text)) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (const auto name = HeaderName(line)) {
      ini.headers_.emplace_back(*name);
      const auto [at, added] = ini.index_.try_emplace(fold.Fold(*name), ini.sections_.size());
      if (added) {
        ini.sections_.push_back(Section{std::string(*name), {}, {}});
        current = &ini.sections_.back();
      } else {
        if (repeated.try_emplace(at->first, 0).second) ini.repeated_.emplace_back(*name);
        current = &ignored;
      }
      continue;
    }
    if (current == nullptr) continue;
    const auto eq = line.find('=');
    Entry entry;
    entry.name = std::string(Trim(line.substr(0, eq)));
    if (eq != std::string_view::npos) entry.value = std::string(Trim(line.substr(eq + 1)));
    if (entry.name.empty()) continue;
    current->first.try_emplace(fold.Fold(entry.name), current->entries.size());
    current->entries.push_back(std::move(entry));
  }
  return ini;
}

std::optional<IniFile> IniFile::Load(const std::string& path, std::string* problem,
                                     const CaseFold& fold) {
  const auto fail = [&](std::string why) -> std::optional<IniFile> {
    if (problem != nullptr) *problem = std::move(why);
    return std::nullopt;
  };
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return fail(path + " is a folder, not a file");
  // stdio rather than a file stream: libstdc++'s stream throws on a read error.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                           std::fclose);
  if (!in) {
    if (errno == ENOENT) return fail(path + " does not exist");
    return fail(path + " cannot be opened: " + std::strerror(errno));
  }
  std::string text;
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, n);
  if (std::ferror(in.get())) return fail(path + " cannot be read: " + std::strerror(errno));
  return FromText(text, fold);
}

const IniFile::Section* IniFile::Find(std::string_view section) const {
  const auto it = index_.find(fold_->Fold(section));
  return it == index_.end() ? nullptr : &sections_[it->second];
}

std::string IniFile::ReadString(std::string_view section, std::string_view name,
                                std::string_view def) const {
  const Section* s = Find(section);
  if (s == nullptr) return std::string(def);
  const auto it = s->first.find(fold_->Fold(name));
  if (it == s->first.end()) return std::string(def);
  const Entry& e = s->entries[it->second];
  if (!e.value) return std::string(def);
  return std::string(Unquote(*e.value).substr(0, kValueMax));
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
    if (!e.value) continue;
    if (room <= 2) break;
    const std::size_t take = std::min(e.name.size(), room - 2);
    names.push_back(e.name.substr(0, take));
    room -= take + 1;
  }
  return names;
}

std::vector<std::string> IniFile::ReadSectionValues(std::string_view section) const {
  // A string list's Values[name] := value, name by name, replaces the line of an equal name,
  // appends, or removes it for an empty value. Equal names read the same value, so an empty one
  // never has a line to remove, and one index of the lines by name keeps this linear.
  std::vector<std::string> lines;
  Index line_of;
  for (const std::string& name : ReadSection(section)) {
    const std::string value = ReadString(section, name, "");
    if (value.empty()) continue;
    const auto [at, added] = line_of.try_emplace(fold_->Fold(name), lines.size());
    if (added)
      lines.push_back(name + "=" + value);
    else
      lines[at->second] = name + "=" + value;
  }
  return lines;
}

std::vector<std::string> IniFile::ReadSectionLines(std::string_view section) const {
  std::vector<std::string> lines;
  if (const Section* s = Find(section))
    for (const Entry& e : s->entries) lines.push_back(e.value ? e.name + "=" + *e.value : e.name);
  return lines;
}

std::vector<std::string> IniFile::ReadSectionNames() const { return headers_; }

std::vector<std::string> IniFile::RepeatedSections() const { return repeated_; }
