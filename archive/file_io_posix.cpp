// POSIX side of the file layer: used by the native build (tests, fuzzing, cabtool on Linux).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "archive/file_io.h"
#include "archive/format.h"
#include "archive/target_path.h"

namespace archive {

namespace {

int fd_of(intptr_t h) { return static_cast<int>(h); }

time_t dos_to_time(int32_t dos_time) {
  const DosDateTime d = unpack_dos_date_time(dos_time);
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  tm.tm_isdst = -1;  // the stored time is local wall time; let the zone rules decide
  return mktime(&tm);
}

int32_t time_to_dos(time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  // MS-DOS date-times hold the years 1980 to 2107 only: clamp instead of wrapping.
  if (tm.tm_year + 1900 < 1980) return pack_dos_date_time(DosDateTime{});
  if (tm.tm_year + 1900 > 2107) return pack_dos_date_time(DosDateTime{2107, 12, 31, 23, 59, 58});
  return pack_dos_date_time(
      DosDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

bool stat_path(const std::string& path, struct stat& st) {
  return ::stat(native_path(path).c_str(), &st) == 0;
}

FileId id_of(const struct stat& st) {
  return FileId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// Keeps a descriptor of a regular file (in blocking mode again) and closes anything else: a
// FIFO or a device would block a read or never end.
int regular_or_none(int fd) {
  struct stat st;
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

struct Fd {
  int fd = -1;
  Fd() = default;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
  }
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens `root` (followed as given, made when missing) and then each of `folders` below it
// without following a link. Created means every folder is open and `dir` holds the last.
CreateResult open_folders(const std::string& root, const std::vector<std::string>& folders,
                          bool make, Fd& dir) {
  const std::string top = native_path(root);
  dir = Fd(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0 && make && errno == ENOENT && make_folders(root))
    dir = Fd(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) return CreateResult::NoFolder;
  for (const std::string& name : folders) {
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(dir.fd, name.c_str(), flags);
    if (fd < 0 && errno == ENOENT && make) {
      ::mkdirat(dir.fd, name.c_str(), 0755);  // made meanwhile by someone else: the open judges
      fd = ::openat(dir.fd, name.c_str(), flags);
    }
    if (fd < 0) {
      struct stat st;
      const bool link =
          ::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
      return link ? CreateResult::Link : CreateResult::NoFolder;
    }
    dir = Fd(fd);
  }
  return CreateResult::Created;
}

}  // namespace

std::string native_path(const std::string& path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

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
  handle_ = regular_or_none(::open(native_path(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  return is_open();
}

bool File::create(const std::string& path) {
  close();
  handle_ = regular_or_none(::open(native_path(path).c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644));
  return is_open();
}

CreateResult File::create_below(const std::string& root, const std::string& below,
                                const std::vector<FileId>& keep) {
  close();
  const auto split = split_below(below);
  if (!split) return CreateResult::Link;
  if (split->leaf.empty()) return CreateResult::NotFile;
  const std::string& name = split->leaf;
  Fd dir;
  if (const auto walked = open_folders(root, split->folders, true, dir);
      walked != CreateResult::Created)
    return walked;
  struct stat st;
  if (::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISLNK(st.st_mode)) return CreateResult::Link;
    if (!S_ISREG(st.st_mode)) return CreateResult::NotFile;
    if (std::find(keep.begin(), keep.end(), id_of(st)) != keep.end()) return CreateResult::Kept;
    // A file we may not write stays, as creating over it would fail.
    if (::faccessat(dir.fd, name.c_str(), W_OK, AT_EACCESS) != 0 ||
        ::unlinkat(dir.fd, name.c_str(), 0) != 0)
      return CreateResult::Failed;
  } else if (errno != ENOENT) {
    return CreateResult::Failed;
  }
  // O_EXCL: whatever appeared at the name meanwhile is not written into.
  const int fd =
      ::openat(dir.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return CreateResult::Failed;
  handle_ = fd;
  return CreateResult::Created;
}

bool File::open_append_below(const std::string& root, const std::string& below) {
  close();
  const auto split = split_below(below);
  if (!split || split->leaf.empty()) return false;
  const std::string& name = split->leaf;
  Fd dir;
  if (open_folders(root, split->folders, false, dir) != CreateResult::Created) return false;
  const int fd = regular_or_none(
      ::openat(dir.fd, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 1 && ::lseek(fd, 0, SEEK_END) >= 0) {
    handle_ = fd;
    return true;
  }
  if (fd >= 0) ::close(fd);
  return false;
}

std::optional<FileId> File::id() const {
  struct stat st;
  if (!is_open() || ::fstat(fd_of(handle_), &st) != 0) return std::nullopt;
  return id_of(st);
}

bool File::open_append(const std::string& path) {
  close();
  const int fd = ::open(native_path(path).c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0 && ::lseek(fd, 0, SEEK_END) < 0) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return fd >= 0;
}

void File::close() {
  if (handle_ != kNone) ::close(fd_of(handle_));
  handle_ = kNone;
}

std::ptrdiff_t File::read(void* buf, std::size_t n) {
  auto* p = static_cast<char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::read(fd_of(handle_), p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return static_cast<std::ptrdiff_t>(done);
}

bool File::write(const void* buf, std::size_t n) {
  const auto* p = static_cast<const char*>(buf);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::write(fd_of(handle_), p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<std::size_t>(r);
  }
  return true;
}

bool File::seek(int64_t position) {
  return position >= 0 && ::lseek(fd_of(handle_), position, SEEK_SET) == position;
}

bool File::skip(int64_t delta) { return ::lseek(fd_of(handle_), delta, SEEK_CUR) >= 0; }

int64_t File::position() const { return is_open() ? ::lseek(fd_of(handle_), 0, SEEK_CUR) : -1; }

int64_t File::size() const {
  struct stat st;
  return is_open() && ::fstat(fd_of(handle_), &st) == 0 ? st.st_size : -1;
}

bool File::set_dos_time(int32_t dos_time) {
  const time_t t = dos_to_time(dos_time);
  if (!is_open() || t == time_t(-1)) return false;
  const timespec times[2] = {{t, 0}, {t, 0}};
  return ::futimens(fd_of(handle_), times) == 0;
}

bool file_exists(const std::string& path) {
  struct stat st;
  return stat_path(path, st) && S_ISREG(st.st_mode);
}

bool folder_exists(const std::string& path) {
  struct stat st;
  return stat_path(path, st) && S_ISDIR(st.st_mode);
}

namespace {

// Makes folder p and whatever of its parents is missing, the deepest first: a new folder under
// an existing one costs one call.
void make_folder_chain(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (::mkdir(p.c_str(), 0755) == 0 || errno != ENOENT) return;
  const std::size_t slash = p.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return;
  make_folder_chain(p.substr(0, slash));
  ::mkdir(p.c_str(), 0755);
}

}  // namespace

bool make_folders(const std::string& path) {
  if (folder_exists(path)) return true;
  make_folder_chain(native_path(path));
  return folder_exists(path);
}

std::optional<int32_t> file_dos_time(const std::string& path) {
  struct stat st;
  if (!stat_path(path, st) || !S_ISREG(st.st_mode)) return std::nullopt;
  return time_to_dos(st.st_mtime);
}

std::optional<int32_t> entry_dos_time(const std::string& root, const std::string& below) {
  const auto split = split_below(below);
  if (!split || split->leaf.empty()) return std::nullopt;
  const std::string& name = split->leaf;
  Fd dir;
  struct stat st;
  if (open_folders(root, split->folders, false, dir) != CreateResult::Created ||
      ::fstatat(dir.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
    return std::nullopt;
  return time_to_dos(st.st_mtime);
}

PathKind path_kind(const std::string& path) {
  struct stat st;
  if (!stat_path(path, st)) return PathKind::None;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

bool set_file_dos_time(const std::string& path, int32_t dos_time) {
  const time_t t = dos_to_time(dos_time);
  if (t == time_t(-1)) return false;
  const timespec times[2] = {{t, 0}, {t, 0}};
  return ::utimensat(AT_FDCWD, native_path(path).c_str(), times, 0) == 0;
}

bool remove_file(const std::string& path) { return ::unlink(native_path(path).c_str()) == 0; }

std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) {
  DIR* dir = ::opendir(native_path(path).c_str());
  if (!dir) return std::nullopt;
  std::vector<FolderEntry> entries;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (!stat_path(path + "\\" + name, st)) continue;
    entries.push_back(FolderEntry{name, S_ISDIR(st.st_mode),
                                  S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size),
                                  time_to_dos(st.st_mtime)});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace archive
