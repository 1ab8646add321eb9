// What one installation installs and for whom, taken once when it starts: the wizard builds it
// from its answers; a run without the wizard builds it from elsewhere.
#pragma once

#include <string>
#include <vector>

namespace install {

struct InstallRequest {
  std::string install_dir;    // no trailing "\"
  std::string source_folder;  // with its trailing "\": setup.cab, listed files, the executable
  std::string software_key;   // the key of [Softwares]: names the entry in the installed programs
  std::string software_name;  // "Software" of <key>_Setup
  std::string version;        // "Version"
  std::string executable;     // "Executable" (SelExecutable)
  std::string company;        // "Company" (SelCompany)
  std::string user_name;
  std::string organization;
  int back_end_index = -1;  // 0 Paradox, 1 Access, 2 Interbase, 3 Microsoft SQL; -1 none
  std::string server_name;
  std::vector<std::string> registry_lines;  // "name=value" lines of <key>_Registry
  std::vector<std::string> file_lines;      // "name=target" lines of <key>_Files
  bool uninstall = false;  // "Uninstall=Yes": record every change and register an uninstaller
};

}  // namespace install
