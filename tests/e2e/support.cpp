/*
 * Surrounds the wizard with what the end-to-end scenarios need: it locates the programs through
 * environment variables, makes scratch folders, builds media with cabtool, and reads or removes
 * files, registry keys and shell links. Steps that would make a scenario meaningless throw
 * DriverError naming the path. Lookups such as RegString instead report absence with an empty
 * optional. Paths arrive from the environment in Unix form and pass through DosPath before any
 * Win32 call sees them.
 */
#include "tests/e2e/support.h"

#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/folder_search.h"
#include "tests/common/scratch_folder.h"
#include "tests/e2e/driver/driver.h"
#include "tests/e2e/driver/process.h"

namespace e2e {
namespace {

std::string EnvPath(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable and an empty one both give "", so callers handle a single "not configured"
  // case.
  return v && *v ? DosPath(v) : std::string();
}

HANDLE OpenForAttributes(const std::string& path) {
  // Backup semantics let CreateFileA open folders as well as files, and the wide share mode still
  // opens a file that another process holds open.
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

std::string DosPath(const std::string& p) {
  // A path that already has a drive letter is returned as it is; otherwise, for example,
  // /home/a/setup.exe becomes Z:\home\a\setup.exe.
  if (p.size() >= 2 && p[1] == ':') return p;
  std::string out = "Z:" + p;
  for (char& c : out)
    if (c == '/') c = '\\';
  return out;
}

std::string SetupExe() { return EnvPath("E2E_SETUP_EXE"); }
std::string CabtoolExe() { return EnvPath("E2E_CABTOOL_EXE"); }
std::string ExampleSource() { return EnvPath("E2E_EXAMPLE_SOURCE"); }

std::string ScratchDir(const std::string& name) {
  std::string work = EnvPath("E2E_WORK_DIR");
  if (work.empty()) {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    work = std::string(tmp) + "e2e";
  }
  // The parent may already exist, so the result is ignored here; only the per-scenario folder
  // below must be created anew.
  CreateDirectoryA(work.c_str(), nullptr);
  std::string dir = work + "\\" + name;
  RemoveTree(dir);
  if (!CreateDirectoryA(dir.c_str(), nullptr)) throw DriverError("cannot create " + dir);
  return dir;
}

void BuildMedium(const std::string& out, long disk_size) {
  const std::string src = ExampleSource();
  std::vector<std::string> args = {"medium",  "--quiet",       "--inf",    src + "\\setup.inf",
                                   "--root",  src + "\\root",  "--engine", src + "\\engine",
                                   "--files", src + "\\files", "--setup",  SetupExe()};
  // The option is added only for a positive size, so 0 and negative sizes both build one volume;
  // the output folder always comes last.
  if (disk_size > 0) {
    args.push_back("--disk-size");
    args.push_back(std::to_string(disk_size));
  }
  args.push_back(out);
  DWORD rc = RunToEnd(CabtoolExe(), args, 120000);
  if (rc != 0) throw DriverError("cabtool medium failed with exit code " + std::to_string(rc));
}

bool FileExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DriverError("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw DriverError("cannot write " + path);
}

void CopyInto(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) throw DriverError("cannot copy " + from);
}

void DeleteIfExists(const std::string& path) {
  // Clearing the attributes first lets read-only files go. Failure is judged by whether the file
  // is still present, so a path that never existed passes.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  if (FileExists(path)) throw DriverError("cannot delete " + path);
}

void RemoveTree(const std::string& path) {
  test_common::remove_tree(path);
  // A file left behind (held by a program still running) would spoil the next run; a folder
  // that stays empty does not.
  std::error_code ec;
  // The error_code forms keep the iteration from throwing; only a regular file left behind counts
  // as a failure.
  if (FolderExists(path))
    for (const auto& e : std::filesystem::recursive_directory_iterator(path, ec))
      if (!e.is_directory(ec)) throw DriverError("cannot delete " + e.path().string());
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  win32::ForEachFolderEntry(folder, [&](const WIN32_FIND_DATAA& fd) {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  });
  return names;
}

DWORD DosDateTime(const std::string& path) {
  HANDLE h = OpenForAttributes(path);
  if (h == INVALID_HANDLE_VALUE) throw DriverError("cannot open " + path);
  FILETIME utc{}, local{};
  GetFileTime(h, nullptr, nullptr, &utc);
  CloseHandle(h);
  // DOS times carry no zone, so the UTC time is turned into local time first; the date fills the
  // high 16 bits and the time the low 16.
  FileTimeToLocalFileTime(&utc, &local);
  WORD date = 0, time = 0;
  FileTimeToDosDateTime(&local, &date, &time);
  return (static_cast<DWORD>(date) << 16) | time;
}

std::optional<std::string> RegString(HKEY root, const std::string& key, const std::string& value) {
  HKEY h;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  std::optional<std::string> out;
  // The first query learns only the size and the type. A value that is missing or is not REG_SZ
  // gives nullopt, just as a missing key does.
  if (RegQueryValueExA(h, value.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    std::string data(size, '\0');
    RegQueryValueExA(h, value.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                     &size);
    data.resize(size);
    // The stored terminating zero is dropped, so the result holds only the text.
    if (!data.empty() && data.back() == '\0') data.pop_back();
    out = data;
  }
  RegCloseKey(h);
  return out;
}

// The result is ignored, so a key that is already gone does not fail the clean-up.
void RegDeleteTree(HKEY root, const std::string& key) { RegDeleteTreeA(root, key.c_str()); }

std::string WindowsDir() {
  char buf[MAX_PATH + 1] = {};
  GetWindowsDirectoryA(buf, MAX_PATH);
  return buf;
}

std::string SystemDir() {
  char buf[MAX_PATH + 1] = {};
  GetSystemDirectoryA(buf, MAX_PATH);
  return buf;
}

std::string ShellFolder(int csidl) {
  char buf[MAX_PATH + 1] = {};
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf)))
    throw DriverError("no shell folder " + std::to_string(csidl));
  return buf;
}

LinkTarget ReadShortcut(const std::string& lnk) {
  // COM is set up and released within each call. A failing step leaves the matching field empty
  // rather than throwing.
  CoInitialize(nullptr);
  LinkTarget out;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      std::wstring wide(lnk.size() + 1, L'\0');
      MultiByteToWideChar(CP_ACP, 0, lnk.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
      if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ))) {
        char buf[MAX_PATH + 1] = {};
        if (SUCCEEDED(link->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH))) out.path = buf;
        // Cleared so that a failed GetWorkingDirectory cannot leave the path in working_dir.
        buf[0] = '\0';
        if (SUCCEEDED(link->GetWorkingDirectory(buf, MAX_PATH))) out.working_dir = buf;
      }
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return out;
}

}  // namespace e2e
