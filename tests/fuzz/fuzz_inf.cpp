// The setup.inf reader and the colour conversion on arbitrary text: every read the wizard makes
// (the software list, a software's values, its two work lists, both colours) ends with a value
// or an EConvertError, within the reader's limits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"
#include "inf/colors.h"
#include "inf/files_entry.h"
#include "inf/ini_file.h"
#include "inf/software_key.h"
#include "tests/fuzz/check.h"

namespace {

using fuzz::check;

// A plain decimal text within 32 bits must convert to its number, and a text made of characters
// no number or colour name can hold must be refused.
void check_color(std::string_view text) {
  std::string_view digits = text;
  while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
  bool plain = !digits.empty() && digits.size() <= 10;
  for (char c : digits) plain = plain && c >= '0' && c <= '9';
  bool foreign = text.find_first_of("!#%&()*,./:;<=>?@[]^`{|}~\"'\t\n\r") != std::string_view::npos;
  try {
    const inf::ColorValue c = inf::StringToColor(text);
    check(!foreign, "a text no colour can be written as was accepted");
    if (plain && std::stoll(std::string(digits)) <= INT32_MAX)
      check(c == inf::ColorValue(std::stoll(std::string(digits))),
            "decimal colour converted wrongly");
  } catch (const EConvertError& e) {
    check(e.Message() == "'" + std::string(text) + "' is not a valid integer value",
          "conversion error text");
    check(!(plain && std::stoll(std::string(digits)) <= INT32_MAX), "a decimal colour was refused");
  }
}

// A line of <key>_Files as the installer takes it: target, folder macros, folders to make. The
// folders made are beginnings of the target's folder, parents first, one per level at most.
void check_listed_file(const std::string& line) {
  const std::string target = ListedTarget(line);
  if (target.empty()) return;
  const FolderMacros macros{"C:\\APP", "C:\\WIN", "C:\\WIN\\SYS"};
  const std::string folder = FolderPart(ExpandFolderMacros(target, macros));
  std::vector<std::string> made;
  MakeFolderPath(
      folder, [](const std::string& p) { return SameText(p, "C:\\WIN"); },
      [&made](const std::string& p) { made.push_back(p); });
  std::size_t levels = 1;
  for (char c : folder) levels += (c == '\\' || c == ':');
  check(made.size() <= levels, "more folders made than the path has levels");
  for (std::size_t i = 0; i < made.size(); ++i) {
    check(folder.compare(0, made[i].size(), made[i]) == 0,
          "a folder made outside the target's path");
    if (i > 0) check(made[i].size() > made[i - 1].size(), "folders not made parents first");
  }
}

// What the wizard reads when a software is chosen.
void read_software(const IniFile& ini, const std::string& key) {
  for (const char* name : {"Software", "Version", "RegisteredTo", "Company", "Executable",
                           "InstallDirectory", "ServerName", "FromColor", "ToColor"}) {
    const std::string v = ini.ReadString(key + "_Setup", name, "clBlue");
    check(v.size() <= IniFile::kValueMax, "value longer than the reader's buffer");
    if (std::string_view(name).find("Color") != std::string_view::npos) check_color(v);
  }
  for (const char* suffix : {"_Registry", "_Files"}) {
    for (const auto& line : ini.ReadSectionValues(key + suffix)) {
      check(line.find('=') != std::string::npos && line.front() != '=',
            "work-list line without a name");
      if (std::string_view(suffix) == "_Files") check_listed_file(line);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (size <= 64) check_color(text);
  const IniFile ini = IniFile::FromText(text);
  std::size_t listed = 0;
  for (const auto& section : ini.ReadSectionNames()) {
    for (const auto& name : ini.ReadSection(section)) listed += name.size() + 1;
    check(listed <= IniFile::kNameListBytes, "entry name list beyond 8192 bytes");
    listed = 0;
  }
  int chosen = 0;
  for (const auto& item : ini.ReadSectionValues("Softwares")) {
    if (++chosen > 8) break;  // a few choices cover the paths; more only cost time
    read_software(ini, SoftwareKey(item));
  }
  return 0;
}
