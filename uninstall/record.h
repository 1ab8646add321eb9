// The uninstall record: what an installation changed, one line per change in the order it was
// made, so the uninstaller can take it back in reverse (docs/uninstall-record.md). Portable: the
// writer in install/ and the uninstaller use these lines, and the format is tested natively.
//
// The uninstaller reads a file that users may edit: every line is judged before it is acted on
// (Judge), and a refused line is reported and left alone, never guessed at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace uninstall {

inline constexpr char kRecordFileName[] = "uninstall.rec";
inline constexpr char kUninstallerFileName[] = "uninstall.exe";
inline constexpr char kSignature[] = "setup-uninstall-record";
inline constexpr int kFormatVersion = 1;

// Below HKEY_LOCAL_MACHINE: Windows' list of installed programs (one key per software key) and
// the users of shared libraries (a DWORD count per full path).
inline constexpr char kUninstallKeyRoot[] =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

enum class Kind {
  Product,   // key = software key, name = title: opens each installation's block
  Folder,    // path: created by the installation (it did not exist)
  File,      // path written; existed: a file of that name was there before; state after writing
  RegKey,    // key (below HKEY_LOCAL_MACHINE) created
  RegValue,  // key, name: written; previous type and data when it existed
  Group,     // name: the Program Manager group created
  Font,      // path: the font file loaded with AddFontResourceA
  Shared,    // path: a library of the system folder counted under SharedDLLs; existed, state
  Control,   // path: DllRegisterServer called
};

// Size and last-write time (100 ns units since 1601, UTC) of a file as the installation left it.
struct FileState {
  uint64_t size = 0;
  uint64_t time = 0;
  bool operator==(const FileState&) const = default;
};

struct PreviousValue {
  uint32_t type = 0;  // REG_SZ, REG_DWORD, ...
  std::string data;   // the raw bytes
  bool operator==(const PreviousValue&) const = default;
};

struct Entry {
  Kind kind = Kind::Folder;
  std::string path;                       // Folder, File, Font, Shared, Control
  std::string key;                        // Product (software key), RegKey, RegValue
  std::string name;                       // Product (title), RegValue (value name), Group
  bool existed = false;                   // File, Shared
  FileState state;                        // File, Shared
  std::optional<PreviousValue> previous;  // RegValue
  bool operator==(const Entry&) const = default;
};

// The record's first line.
std::string HeaderLine();
// One line without its line end. Fields are separated by tabs; bytes below 0x20, 0x7F and "%"
// are written as "%XX".
std::string FormatLine(const Entry& entry);
// The entry of a line, or none with the reason in `why`.
std::optional<Entry> ParseLine(std::string_view line, std::string* why = nullptr);

// Where the installation may have written: the uninstaller's own view of the machine, never
// taken from the record.
struct Places {
  std::string install_dir;                 // the record's folder
  std::vector<std::string> folders;        // Windows, desktop, the temporary root, ...
  std::vector<std::string> own_folders;    // places that may go themselves when empty
  std::string system_dir;                  // shared libraries and controls live here only
  std::vector<std::string> registry_keys;  // below HKEY_LOCAL_MACHINE
};

// Empty when the uninstaller may act on the entry, else why not: a path that is relative,
// holds "..", "." or an empty part, "/", a second ":" or a control character, or lies outside
// the places; a folder that is one of the places themselves (other than the installation
// folder and the own folders); a shared library or control outside the system folder; a registry
// key outside the installation's keys; a group name that would end the Program Manager command.
std::string Judge(const Entry& entry, const Places& places);

// Paths and registry keys compare without regard to ASCII letter case.
bool SamePath(std::string_view a, std::string_view b);
// `path` is `root` or lies below it.
bool IsAtOrBelow(std::string_view path, std::string_view root);

struct Record {
  std::vector<Entry> entries;        // in the order of the file
  std::vector<std::string> refused;  // "line N: reason"
  std::optional<Entry> product;      // the last Product line
};

// Reads the text of a record; no signature means no entries (all refused).
Record ParseRecord(std::string_view text);

// The order of removal: the entries in reverse, each file, folder, key, value, group, font and
// control once at the place of its first recording (an installation repeated over the same
// folder records them again). A file keeps whether it existed before the first installation
// and the state after the last; a value keeps the data it had before the first. Every Shared
// line stays: each installation counted once.
std::vector<Entry> RemovalOrder(const std::vector<Entry>& entries);

}  // namespace uninstall
