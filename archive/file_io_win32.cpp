// Win32 side of the file layer: ANSI calls, paths in the system code page.
#include <windows.h>

#include <algorithm>

#include "archive/file_io.h"
#include "archive/file_time_win32.h"
#include "archive/target_path.h"

namespace archive {

int32_t file_time_to_dos(const FILETIME& utc) {
  FILETIME local;
  WORD date = 0, time = 0;
  if (!FileTimeToLocalFileTime(&utc, &local)) return 0;
  if (!FileTimeToDosDateTime(&local, &date, &time)) {
    // Outside the years 1980 to 2107: clamp to the nearer end instead of giving no date.
    FILETIME first;
    DosDateTimeToFileTime(0x0021, 0, &first);  // 1980-01-01 00:00:00
    const bool before = CompareFileTime(&local, &first) < 0;
    date = before ? 0x0021 : 0xFF9F;  // 2107-12-31
    time = before ? 0 : 0xBF7D;       // 23:59:58
  }
  return static_cast<int32_t>(uint32_t{date} << 16 | time);
}

namespace {

HANDLE h_of(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

intptr_t open_handle_flags(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                           DWORD flags) {
  const HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<intptr_t>(h);
}

intptr_t open_handle(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  return open_handle_flags(path, access, share, disposition, 0);
}

bool dos_to_file_time(int32_t dos_time, FILETIME& utc) {
  FILETIME local;
  const auto u = static_cast<uint32_t>(dos_time);
  return DosDateTimeToFileTime(static_cast<WORD>(u >> 16), static_cast<WORD>(u), &local) &&
         LocalFileTimeToFileTime(&local, &utc);
}

DWORD attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }

bool is_link(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT); }

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
  return folder + "\\" + name;
}

// A handle on a file that is not a disk file (a device name such as CON, a pipe) is closed.
intptr_t disk_file_or_none(intptr_t h) {
  if (h != -1 && GetFileType(reinterpret_cast<HANDLE>(h)) != FILE_TYPE_DISK) {
    CloseHandle(reinterpret_cast<HANDLE>(h));
    return -1;
  }
  return h;
}

std::optional<FileId> id_of(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(h, &info)) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber,
                uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

// Walks `folders` below `root` (made when missing, as given) one at a time; a reparse point
// (symbolic link, junction, mount point) on the way is not entered. `path` ends as the last
// folder. Windows offers no openat: the checks look at each folder just before it is used.
CreateResult walk_folders(const std::string& root, const std::vector<std::string>& folders,
                          bool make, std::string& path) {
  path = root;
  if (make && !make_folders(root)) return CreateResult::NoFolder;
  if (!folder_exists(root)) return CreateResult::NoFolder;
  for (const std::string& name : folders) {
    path = join(path, name);
    DWORD a = attributes(path);
    if (a == INVALID_FILE_ATTRIBUTES && make) {
      CreateDirectoryA(path.c_str(), nullptr);
      a = attributes(path);
    }
    if (is_link(a)) return CreateResult::Link;
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY))
      return CreateResult::NoFolder;
  }
  return CreateResult::Created;
}

}  // namespace

std::string native_path(const std::string& path) { return path; }

File::~File() { close(); }

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = kNone; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = other.handle_;
    other.handle_ = kNone;
  }
  return *this;
}

bool File::open_read(const std::string& path) {
  close();
  handle_ = disk_file_or_none(
      open_handle(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING));
  return is_open();
}

CreateResult File::create_below(const std::string& root, const std::string& below,
                                const std::vector<FileId>& keep) {
  close();
  const auto split = split_below(below);
  if (!split) return CreateResult::Link;
  if (split->leaf.empty()) return CreateResult::NotFile;
  const std::string& name = split->leaf;
  std::string folder;
  if (const auto walked = walk_folders(root, split->folders, true, folder);
      walked != CreateResult::Created)
    return walked;
  const std::string path = join(folder, name);
  const DWORD a = attributes(path);
  if (is_link(a)) return CreateResult::Link;
  if (a != INVALID_FILE_ATTRIBUTES) {
    if (a & FILE_ATTRIBUTE_DIRECTORY) return CreateResult::NotFile;
    const HANDLE h = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return CreateResult::Failed;
    const auto id = id_of(h);
    const bool disk = GetFileType(h) == FILE_TYPE_DISK;
    CloseHandle(h);
    if (!disk) return CreateResult::NotFile;
    if (id && std::find(keep.begin(), keep.end(), *id) != keep.end()) return CreateResult::Kept;
    // A new file instead of the old one: other names of a hard link keep their content, and a
    // file open elsewhere without leave to delete it fails here instead of being cut short.
    if (!DeleteFileA(path.c_str())) return CreateResult::Failed;
  }
  handle_ = disk_file_or_none(open_handle_flags(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW,
                                                FILE_FLAG_OPEN_REPARSE_POINT));
  return is_open() ? CreateResult::Created : CreateResult::Failed;
}

bool File::open_append_below(const std::string& root, const std::string& below) {
  close();
  const auto split = split_below(below);
  if (!split || split->leaf.empty()) return false;
  const std::string& name = split->leaf;
  std::string folder;
  if (walk_folders(root, split->folders, false, folder) != CreateResult::Created) return false;
  const std::string path = join(folder, name);
  if (attributes(path) & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) return false;
  handle_ = disk_file_or_none(open_handle_flags(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
                                                FILE_FLAG_OPEN_REPARSE_POINT));
  BY_HANDLE_FILE_INFORMATION info;
  if (is_open() &&
      (!GetFileInformationByHandle(h_of(handle_), &info) || info.nNumberOfLinks != 1 ||
       (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
       (SetFilePointer(h_of(handle_), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)))
    close();
  return is_open();
}

std::optional<FileId> File::id() const {
  if (!is_open()) return std::nullopt;
  return id_of(h_of(handle_));
}

bool File::create(const std::string& path) {
  close();
  handle_ = open_handle(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS);
  return is_open();
}

bool File::open_append(const std::string& path) {
  close();
  handle_ = open_handle(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
  if (is_open() &&
      SetFilePointer(h_of(handle_), 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
      GetLastError() != NO_ERROR) {
    close();
  }
  return is_open();
}

void File::close() {
  if (handle_ != kNone) CloseHandle(h_of(handle_));
  handle_ = kNone;
}

std::ptrdiff_t File::read(void* buf, std::size_t n) {
  auto* p = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
    if (!ReadFile(h_of(handle_), p + done, want, &got, nullptr)) return -1;
    if (got == 0) break;
    done += got;
  }
  return static_cast<std::ptrdiff_t>(done);
}

bool File::write(const void* buf, std::size_t n) {
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    DWORD put = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
    if (!WriteFile(h_of(handle_), p + done, want, &put, nullptr) || put == 0) return false;
    done += put;
  }
  return true;
}

bool File::seek(int64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = position;
  return position >= 0 && SetFilePointerEx(h_of(handle_), to, nullptr, FILE_BEGIN);
}

bool File::skip(int64_t delta) {
  LARGE_INTEGER by;
  by.QuadPart = delta;
  return SetFilePointerEx(h_of(handle_), by, nullptr, FILE_CURRENT);
}

int64_t File::position() const {
  LARGE_INTEGER zero{}, at{};
  return is_open() && SetFilePointerEx(h_of(handle_), zero, &at, FILE_CURRENT) ? at.QuadPart : -1;
}

int64_t File::size() const {
  LARGE_INTEGER s{};
  return is_open() && GetFileSizeEx(h_of(handle_), &s) ? s.QuadPart : -1;
}

bool File::set_dos_time(int32_t dos_time) {
  FILETIME ft;
  return is_open() && dos_to_file_time(dos_time, ft) &&
         SetFileTime(h_of(handle_), nullptr, nullptr, &ft);
}

bool file_exists(const std::string& path) {
  const DWORD a = attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool folder_exists(const std::string& path) {
  const DWORD a = attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool make_folders(const std::string& path) {
  // Most files go to a folder that is already there: one look instead of a try per parent.
  if (folder_exists(path)) return true;
  // Parents first; a drive ("C:") or an existing folder simply fails to be created again.
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '\\' || path[i] == '/')
      CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  }
  return folder_exists(path);
}

std::optional<int32_t> file_dos_time(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::nullopt;
  return file_time_to_dos(data.ftLastWriteTime);
}

std::optional<int32_t> entry_dos_time(const std::string& root, const std::string& below) {
  const auto split = split_below(below);
  if (!split || split->leaf.empty()) return std::nullopt;
  const std::string& name = split->leaf;
  std::string folder;
  if (walk_folders(root, split->folders, false, folder) != CreateResult::Created)
    return std::nullopt;
  WIN32_FILE_ATTRIBUTE_DATA data;
  // The attributes of a reparse point are its own: a link is no file, wherever it points.
  if (!GetFileAttributesExA(join(folder, name).c_str(), GetFileExInfoStandard, &data) ||
      (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return std::nullopt;
  return file_time_to_dos(data.ftLastWriteTime);
}

PathKind path_kind(const std::string& path) {
  const DWORD a = attributes(path);
  if (a == INVALID_FILE_ATTRIBUTES) return PathKind::None;
  if (a & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Folder;
  const intptr_t h =
      open_handle(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
  if (h == -1) return PathKind::File;  // there, but not ours to look at: opening will tell
  const bool disk = GetFileType(h_of(h)) == FILE_TYPE_DISK;
  CloseHandle(h_of(h));
  return disk ? PathKind::File : PathKind::Other;
}

bool set_file_dos_time(const std::string& path, int32_t dos_time) {
  File f;
  if (!f.open_append(path)) return false;
  return f.set_dos_time(dos_time);
}

bool remove_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

}  // namespace archive
