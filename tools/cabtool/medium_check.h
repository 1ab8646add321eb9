// Judges a setup.inf as the installer will read it (same reader, same rules): what would keep a
// software from being chosen or installed, and what a medium would lack.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inf/ini_file.h"

namespace cabtool {

struct Finding {
  bool error = false;    // errors refuse the medium, warnings do not
  std::string software;  // the item of "Softwares", empty for the whole file
  std::string text;
};

struct SoftwareReport {
  std::string item;  // "Label=KEY"
  std::string key;
  std::string executable;
  std::vector<std::string> listed_files;  // source file names of <key>_Files, each once
};

struct InfReport {
  std::vector<SoftwareReport> softwares;
  std::vector<Finding> findings;
  int errors() const;
};

// files_dir: the folder that will supply the listed files and executables (checked when given).
InfReport check_inf(const IniFile& ini, const std::optional<std::string>& files_dir);

// The entries of a folder's plain files, matched without regard to case as Windows does.
bool folder_has_file(const std::vector<std::string>& names, const std::string& name);
std::vector<std::string> plain_files_of(const std::string& folder);

}  // namespace cabtool
