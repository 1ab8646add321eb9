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
  return pack_dos_date_time(DosDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                        tm.tm_min, tm.tm_sec});
}

bool stat_path(const std::string& path, struct stat& st) {
  return ::stat(native_path(path).c_str(), &st) == 0;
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
  const int fd = ::open(native_path(path).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return false;
  }
  handle_ = fd;
  return fd >= 0;
}

bool File::create(const std::string& path) {
  close();
  const int fd = ::open(native_path(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  handle_ = fd;
  return fd >= 0;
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

int64_t File::position() const {
  return is_open() ? ::lseek(fd_of(handle_), 0, SEEK_CUR) : -1;
}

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
