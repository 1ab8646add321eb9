// What the end-to-end scenarios need around the wizard: where the programs are, scratch
// folders, media built with cabtool, and looks at files and the registry of the Wine prefix.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// A Unix path (as CMake passes them in the environment) as Windows sees it through drive Z:.
std::string DosPath(const std::string& unix_or_dos);
// E2E_SETUP_EXE, E2E_CABTOOL_EXE, E2E_EXAMPLE_SOURCE, E2E_WORK_DIR as DOS paths; "" when unset.
std::string SetupExe();
std::string CabtoolExe();
std::string ExampleSource();
// A fresh, empty folder for one scenario under the work folder.
std::string ScratchDir(const std::string& name);

// Runs `cabtool medium` on the demo source into out; disk_size 0 builds a single volume.
void BuildMedium(const std::string& out, long disk_size = 0);

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
void CopyInto(const std::string& from, const std::string& to);
void DeleteIfExists(const std::string& path);
void RemoveTree(const std::string& path);
std::vector<std::string> FilesIn(const std::string& folder);  // names, folders excluded
// The file's last-write time as an MS-DOS local date-time (date high, time low).
DWORD DosDateTime(const std::string& path);

std::optional<std::string> RegString(HKEY root, const std::string& key, const std::string& value);
void RegDeleteTree(HKEY root, const std::string& key);

std::string WindowsDir();
std::string SystemDir();
std::string ShellFolder(int csidl);
// Path and working folder stored in a shell link file.
struct LinkTarget {
  std::string path, working_dir;
};
LinkTarget ReadShortcut(const std::string& lnk);

}  // namespace e2e
