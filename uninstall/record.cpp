/*
 * Reads, writes and vets the lines of an uninstall record. FormatLine and ParseLine convert
 * between an Entry and one tab-separated line, using %XX escapes for text fields and a hex string
 * for previous registry data, while kKinds gives each kind's name and field count. ParseRecord
 * requires HeaderLine as the first non-blank line and collects the entries along with per-line
 * refusals. Judge checks each entry against the Places the uninstaller computed itself, and
 * RemovalOrder reduces repeated installations to one entry per item, reversed.
 */
#include "uninstall/record.h"

#include <algorithm>
#include <charconv>

namespace uninstall {
namespace {

// Escape and HexData write upper-case digits, while HexDigit accepts either case on reading.
constexpr char kHex[] = "0123456789ABCDEF";

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// For example, a tab (0x09) becomes "%09" and "%" becomes "%25", so no tab or line end remains
// inside a field and a literal "%" cannot be taken for an escape. Bytes above 0x7F pass unchanged.
std::string Escape(std::string_view field) {
  std::string out;
  for (char c : field) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '%') {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = AsciiUpper(c);
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Fails when a "%" is not followed by two hex digits, so "%4" at the end or "%G1" returns none.
// "%2541" reads back as "%41", because only the first escape is decoded.
std::optional<std::string> Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    if (i + 2 >= field.size()) return std::nullopt;
    const int high = HexDigit(field[i + 1]), low = HexDigit(field[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// Writes every byte as two digits, so the bytes 0x01 0xFF become "01FF"; an empty value gives an
// empty field.
std::string HexData(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    out += kHex[static_cast<unsigned char>(c) >> 4];
    out += kHex[static_cast<unsigned char>(c) & 15];
  }
  return out;
}

// An odd length or a non-hex digit means the data cannot be read; "01ff" gives the same bytes as
// "01FF".
std::optional<std::string> FromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// The whole text must be the number. Empty text, a leading blank or "+", a minus for an unsigned
// T, trailing characters, or a value beyond T's range all give none.
template <typename T>
std::optional<T> Number(std::string_view text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Always returns at least one field, so f[0] exists in ParseLine even for a line without a tab.
// "a\t\tb" yields three fields, the middle one empty.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    const auto tab = line.find('\t', start);
    out.push_back(
        line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

// Shared by FormatLine and ParseLine; ParseLine matches the names case-sensitively.
struct KindName {
  Kind kind;
  const char* name;
  std::size_t fields;  // after the kind's name; RegValue has 3 or 5
};

constexpr KindName kKinds[] = {
    {Kind::Product, "product", 2}, {Kind::Folder, "folder", 1},     {Kind::File, "file", 4},
    {Kind::RegKey, "regkey", 1},   {Kind::RegValue, "regvalue", 3}, {Kind::Group, "group", 1},
    {Kind::Font, "font", 1},       {Kind::Shared, "shared", 4},     {Kind::Control, "control", 1},
};

// Returns "?" only for a Kind value outside kKinds.
const char* NameOf(Kind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  return "?";
}

std::string Join(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& f : fields) out += (out.empty() ? "" : "\t") + f;
  return out;
}

// The three fields before the path of File and Shared lines: the existed word, then the size and
// time in decimal. They are left unescaped because they hold only letters and digits.
std::string StateFields(bool existed, const char* yes, const char* no, const FileState& s) {
  return std::string(existed ? yes : no) + "\t" + std::to_string(s.size) + "\t" +
         std::to_string(s.time);
}

std::optional<Entry> Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return std::nullopt;
}

bool HasControl(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

// A component Windows would read as another: "..", ".", or one that ends in a dot or blank
// (which Windows drops, so ".. " is "..").
bool BadComponent(std::string_view part) {
  // Any part ending in a dot is refused, ordinary names such as "readme." included, and an empty
  // part comes from a doubled or trailing backslash.
  return part.empty() || part.back() == '.' || part.back() == ' ';
}

// Only drive-rooted ("C:\...") and UNC ("\\server\...") paths get past; the rest after the root is
// split at backslashes and each part checked. "C:\App\" fails on its empty last part and "C:\"
// alone fails as well, so accepted paths never end in a separator; "C:\App\a.txt:s" fails at the
// colon.
std::string PathProblem(std::string_view path) {
  if (path.empty()) return "an empty path";
  if (HasControl(path)) return "a control character in the path";
  if (path.find_first_of("/*?\"<>|") != std::string_view::npos) return "a character no path holds";
  std::string_view rest;
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    rest = path.substr(3);
  } else if (path.starts_with("\\\\")) {
    rest = path.substr(2);
  } else {
    return "a relative path";
  }
  if (rest.find(':') != std::string_view::npos) return "a \":\" after the drive";
  std::size_t start = 0;
  for (;;) {
    const auto cut = rest.find('\\', start);
    const std::string_view part =
        rest.substr(start, cut == std::string_view::npos ? cut : cut - start);
    if (BadComponent(part)) return "\"..\", \".\" or an empty part in the path";
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return "";
}

// Keys are relative to HKEY_LOCAL_MACHINE, so neither a leading nor a trailing backslash passes,
// since each would give an empty part. Apart from control characters, any other character passes,
// "/" included.
std::string KeyProblem(std::string_view key) {
  if (key.empty()) return "an empty registry key";
  if (HasControl(key)) return "a control character in the registry key";
  std::size_t start = 0;
  for (;;) {
    const auto cut = key.find('\\', start);
    const std::string_view part =
        key.substr(start, cut == std::string_view::npos ? cut : cut - start);
    if (part.empty() || part == "." || part == "..")
      return "an empty, \".\" or \"..\" part in the registry key";
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return "";
}

// Keeps a single "\" so such a root stays non-empty; "C:\App\\" becomes "C:\App".
std::string_view WithoutTrailingSeparator(std::string_view root) {
  while (root.size() > 1 && root.back() == '\\') root.remove_suffix(1);
  return root;
}

// Checks that path lies strictly below root. With root "C:\App\" and path "C:\App\a.dll", the root
// is trimmed to six characters, the path is longer than seven, its first six match ignoring case,
// and path[6] is "\". "C:\Apple\x" fails on that separator, "C:\App" itself fails on the length,
// and an empty root matches nothing.
bool IsBelow(std::string_view path, std::string_view root) {
  root = WithoutTrailingSeparator(root);
  return !root.empty() && path.size() > root.size() + 1 &&
         SamePath(path.substr(0, root.size()), root) && path[root.size()] == '\\';
}

bool BelowAny(std::string_view path, const Places& places) {
  if (IsBelow(path, places.install_dir)) return true;
  for (const std::string& folder : places.folders)
    if (IsBelow(path, folder)) return true;
  return false;
}

// Used for both File and Font lines: syntax is checked first, then the path must lie strictly
// below the installation folder or one of the other folders.
std::string FilePlaceProblem(const Entry& e, const Places& places) {
  if (std::string p = PathProblem(e.path); !p.empty()) return p;
  return BelowAny(e.path, places) ? "" : "a path outside the places the installation wrote to";
}

// The installation folder and each own folder may be named themselves, but any other place only
// through folders below it, so a Folder line cannot remove the desktop folder itself.
std::string FolderProblem(const Entry& e, const Places& places) {
  if (std::string p = PathProblem(e.path); !p.empty()) return p;
  if (SamePath(WithoutTrailingSeparator(e.path), WithoutTrailingSeparator(places.install_dir)))
    return "";
  for (const std::string& own : places.own_folders)
    if (SamePath(e.path, WithoutTrailingSeparator(own))) return "";
  return BelowAny(e.path, places) ? "" : "a folder outside the places the installation wrote to";
}

// The library must sit directly in the system folder, since the text before the last backslash
// must equal it. Subfolders are refused, and an empty system_dir refuses every Shared and Control
// line. PathProblem has already ensured a backslash, so cut is never npos here.
std::string SystemLibraryProblem(const Entry& e, const Places& places) {
  if (std::string p = PathProblem(e.path); !p.empty()) return p;
  const auto cut = e.path.rfind('\\');
  if (places.system_dir.empty() || !SamePath(std::string_view(e.path).substr(0, cut),
                                             WithoutTrailingSeparator(places.system_dir)))
    return "a library outside the system folder";
  return "";
}

// The key must be one of registry_keys or lie below one, ignoring ASCII case.
std::string RegistryProblem(const Entry& e, const Places& places) {
  if (std::string p = KeyProblem(e.key); !p.empty()) return p;
  for (const std::string& root : places.registry_keys)
    if (IsAtOrBelow(e.key, root)) return "";
  return "a registry key outside the installation's keys";
}

std::string GroupProblem(const std::string& name) {
  // These characters would end the quoted name or the bracketed macro that the remover builds,
  // [DeleteGroup("name")].
  if (name.empty() || HasControl(name) || name.find_first_of("\"[]()") != std::string::npos)
    return "a group name that cannot be sent to Program Manager";
  return "";
}

// The remover appends the key to the installed programs' root key, so it must be a single key name
// with no backslash and be neither "." nor "..". The title only has to be free of control
// characters, so an empty title passes.
std::string ProductProblem(const Entry& e) {
  if (e.key.empty() || HasControl(e.key) || e.key.find('\\') != std::string::npos || e.key == "." ||
      e.key == "..")
    return "a software key that cannot name a registry key";
  return HasControl(e.name) ? "a control character in the title" : "";
}

// What makes two lines of the record the same item.
std::string Identity(const Entry& e) {
  // For example, a RegValue line for key "Software\X" and value "Path" gives
  // "REGVALUE\tSOFTWARE\X\tPATH", so the same item recorded in another letter case counts as a
  // duplicate. Kinds not named in the switch use the path.
  std::string id = NameOf(e.kind);
  id += '\t';
  switch (e.kind) {
    case Kind::RegKey: id += e.key; break;
    case Kind::RegValue: id += e.key + "\t" + e.name; break;
    case Kind::Group: id += e.name; break;
    default: id += e.path;
  }
  for (char& c : id) c = AsciiUpper(c);
  return id;
}

}  // namespace

// Requires equal lengths and compares ASCII letters without regard to case, while every other byte
// must match exactly. So "C:\App" and "c:\APP" are the same, but "C:\App\" differs from both.
bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool IsAtOrBelow(std::string_view path, std::string_view root) {
  // A trailing separator on root is ignored for the equality test, and IsBelow trims it as well.
  return SamePath(path, WithoutTrailingSeparator(root)) || IsBelow(path, root);
}

// ParseRecord compares the first non-blank line with this exactly, so a record carrying another
// version number is refused as a whole.
std::string HeaderLine() { return std::string(kSignature) + "\t" + std::to_string(kFormatVersion); }

// For example, a new 10-byte file written at time 5 to C:\App\a.txt gives
// "file\tnew\t10\t5\tC:\App\a.txt". A RegValue line carries 3 fields after its name ("new") or 5
// ("old", type, hex data), matching what ParseLine accepts.
std::string FormatLine(const Entry& e) {
  std::vector<std::string> f{NameOf(e.kind)};
  switch (e.kind) {
    case Kind::Product: f.insert(f.end(), {Escape(e.key), Escape(e.name)}); break;
    case Kind::Folder:
    case Kind::Font:
    case Kind::Control: f.push_back(Escape(e.path)); break;
    case Kind::File:
      f.insert(f.end(), {StateFields(e.existed, "replaced", "new", e.state), Escape(e.path)});
      break;
    case Kind::Shared:
      f.insert(f.end(), {StateFields(e.existed, "existing", "new", e.state), Escape(e.path)});
      break;
    case Kind::RegKey: f.push_back(Escape(e.key)); break;
    case Kind::RegValue:
      f.insert(f.end(), {Escape(e.key), Escape(e.name)});
      if (e.previous)
        f.insert(f.end(), {"old", std::to_string(e.previous->type), HexData(e.previous->data)});
      else
        f.push_back("new");
      break;
    case Kind::Group: f.push_back(Escape(e.name)); break;
  }
  return Join(f);
}

std::optional<Entry> ParseLine(std::string_view line, std::string* why) {
  const std::vector<std::string_view> f = Fields(line);
  const KindName* kind = nullptr;
  for (const KindName& k : kKinds)
    if (f[0] == k.name) kind = &k;
  if (!kind) return Fail(why, "an unknown kind of line");
  // RegValue is the only kind with two shapes: a 6-field line wants 3+2=5 fields after the name,
  // and a 4-field line wants 3. Any other count fails, 5 included. The kind name is compared
  // before unescaping, so an escaped kind name is unknown.
  const std::size_t wanted = kind->fields + (kind->kind == Kind::RegValue && f.size() == 6 ? 2 : 0);
  if (f.size() != wanted + 1) return Fail(why, "a wrong number of fields");
  std::vector<std::string> v;  // the fields unescaped
  // Every field after the kind is unescaped, including the digits of size, time, type and hex
  // data, which hold no "%" as FormatLine writes them.
  for (std::size_t i = 1; i < f.size(); ++i) {
    std::optional<std::string> text = Unescape(f[i]);
    if (!text) return Fail(why, "a broken %-escape");
    v.push_back(std::move(*text));
  }
  Entry e;
  e.kind = kind->kind;
  switch (e.kind) {
    case Kind::Product: e.key = v[0], e.name = v[1]; break;
    case Kind::Folder:
    case Kind::Font:
    case Kind::Control: e.path = v[0]; break;
    case Kind::RegKey: e.key = v[0]; break;
    case Kind::Group: e.name = v[0]; break;
    case Kind::File:
    case Kind::Shared: {
      const char* yes = e.kind == Kind::File ? "replaced" : "existing";
      if (v[0] != yes && v[0] != "new")
        return Fail(why, "neither \"new\" nor \"" + std::string(yes) + "\"");
      // Both numbers must parse before anything is stored; the word "new" or the kind's own word
      // then sets existed.
      const auto size = Number<uint64_t>(v[1]), time = Number<uint64_t>(v[2]);
      if (!size || !time) return Fail(why, "a size or time that is no number");
      e.existed = v[0] == yes;
      e.state = {*size, *time};
      e.path = v[3];
      break;
    }
    case Kind::RegValue:
      e.key = v[0], e.name = v[1];
      // v holds the fields after the kind: 3 for a new value, 5 for a replaced one.
      if (v.size() == 3) {
        if (v[2] != "new") return Fail(why, "a value neither \"new\" nor \"old\"");
      } else {
        const auto type = Number<uint32_t>(v[3]);
        const auto data = FromHex(v[4]);
        if (v[2] != "old" || !type || !data)
          return Fail(why, "a previous value that cannot be read");
        e.previous = PreviousValue{*type, *data};
      }
      break;
  }
  return e;
}

std::string Judge(const Entry& e, const Places& places) {
  switch (e.kind) {
    case Kind::Product: return ProductProblem(e);
    case Kind::Folder: return FolderProblem(e, places);
    case Kind::File:
    case Kind::Font: return FilePlaceProblem(e, places);
    case Kind::Shared:
    case Kind::Control: return SystemLibraryProblem(e, places);
    case Kind::RegKey:
    case Kind::RegValue: return RegistryProblem(e, places);
    case Kind::Group: return GroupProblem(e.name);
  }
  // Reached only for a Kind value outside the enumerators, which ParseLine never produces.
  return "an unknown kind of line";
}

// Line numbers count every line, blank ones included, so "line N" points at the text as an editor
// shows it. The first non-blank line must be the header; otherwise a single refusal is returned
// and nothing more is read. Later bad lines are refused one by one while reading goes on. A
// Product line is kept in entries and also remembered, with the last one winning.
Record ParseRecord(std::string_view text) {
  Record record;
  std::size_t number = 0, start = 0;
  bool signed_record = false;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!signed_record) {
      if (line != HeaderLine()) {
        record.refused.push_back(where + "not an uninstall record of this format");
        return record;
      }
      signed_record = true;
      continue;
    }
    std::string why;
    std::optional<Entry> entry = ParseLine(line, &why);
    if (!entry) {
      record.refused.push_back(where + why);
      continue;
    }
    if (entry->kind == Kind::Product) record.product = *entry;
    record.entries.push_back(std::move(*entry));
  }
  // Text that is empty or holds only blank lines never reaches a header.
  if (!signed_record) record.refused.push_back("an empty record");
  return record;
}

// Suppose file A is recorded as new and a repeated installation records it again as replaced, with
// a new state. The first line is kept, so existed stays false, but it takes the later state.
// Shared lines get an empty identity that is never searched, so each one is kept, and Product
// lines are dropped. identities and acted grow together, so an index into one names the same entry
// in the other.
std::vector<Entry> RemovalOrder(const std::vector<Entry>& entries) {
  // Records are short (a few hundred lines): a linear search keeps setup.exe small.
  std::vector<std::string> identities;  // of the entries to act on, in the file's order
  std::vector<Entry> acted;
  for (const Entry& e : entries) {
    if (e.kind == Kind::Product) continue;
    const std::string id = e.kind == Kind::Shared ? std::string() : Identity(e);
    auto seen = id.empty() ? identities.end() : std::find(identities.begin(), identities.end(), id);
    if (seen == identities.end()) {
      identities.push_back(id);
      acted.push_back(e);
    } else if (e.kind == Kind::File) {
      acted[seen - identities.begin()].state =
          e.state;  // compared with the file as the last run left it
    }
  }
  // Reversed so that the items recorded first are taken back last, as the record's order of
  // changes requires.
  return {acted.rbegin(), acted.rend()};
}

}  // namespace uninstall
