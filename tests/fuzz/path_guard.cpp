#include "tests/fuzz/path_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace fuzz_guard {
namespace {

std::string g_root;
int g_refused = 0;
bool g_abort = true;
bool g_armed = false;

}  // namespace

void allow_writes_under(const std::string& root) { g_root = absolute_lexical(root); }
int refused_calls() { return g_refused; }
void set_abort_on_violation(bool on) { g_abort = on; }
void set_armed(bool on) { g_armed = on; }

std::string absolute_lexical(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char cwd[4096];
    full = std::string(getcwd(cwd, sizeof cwd) ? cwd : "/") + "/" + full;
  }
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i <= full.size()) {
    const std::size_t j = std::min(full.find('/', i), full.size());
    const std::string part = full.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

bool inside_root(const std::string& path) {
  if (!g_armed) return true;
  if (g_root.empty()) return false;
  const std::string p = absolute_lexical(path);
  return p == g_root || (p.size() > g_root.size() && p.compare(0, g_root.size(), g_root) == 0 &&
                         p[g_root.size()] == '/');
}

// Refuses the call: counted, reported, and fatal while fuzzing.
int refuse(const char* call, const char* path) {
  ++g_refused;
  if (g_abort) {
    std::fprintf(stderr, "path guard: %s(\"%s\") lies outside %s\n", call, path, g_root.c_str());
    std::abort();
  }
  errno = EACCES;
  return -1;
}

}  // namespace fuzz_guard

using fuzz_guard::inside_root;
using fuzz_guard::refuse;

extern "C" {

int __real_open(const char* path, int flags, ...);
int __real_openat(int dirfd, const char* path, int flags, ...);
int __real_mkdir(const char* path, mode_t mode);
int __real_unlink(const char* path);
int __real_rename(const char* from, const char* to);
int __real_utimensat(int dirfd, const char* path, const struct timespec times[2], int flags);
int __real_truncate(const char* path, off_t length);

static bool writes(int flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

static mode_t mode_arg(int flags, va_list ap) {
  return (flags & O_CREAT) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

int __wrap_open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_arg(flags, ap);
  va_end(ap);
  if (writes(flags) && !inside_root(path)) return refuse("open", path);
  return __real_open(path, flags, mode);
}

int __wrap_openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_arg(flags, ap);
  va_end(ap);
  if (writes(flags) && !inside_root(path)) return refuse("openat", path);
  return __real_openat(dirfd, path, flags, mode);
}

// make_folders walks every parent of the target: an existing folder outside is no harm.
int __wrap_mkdir(const char* path, mode_t mode) {
  if (!inside_root(path)) {
    struct stat st;
    if (stat(path, &st) == 0) {
      errno = EEXIST;
      return -1;
    }
    return refuse("mkdir", path);
  }
  return __real_mkdir(path, mode);
}

int __wrap_unlink(const char* path) {
  return inside_root(path) ? __real_unlink(path) : refuse("unlink", path);
}

int __wrap_rename(const char* from, const char* to) {
  if (!inside_root(from)) return refuse("rename", from);
  if (!inside_root(to)) return refuse("rename", to);
  return __real_rename(from, to);
}

int __wrap_utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
  if (path && !inside_root(path)) return refuse("utimensat", path);
  return __real_utimensat(dirfd, path, times, flags);
}

int __wrap_truncate(const char* path, off_t length) {
  return inside_root(path) ? __real_truncate(path, length) : refuse("truncate", path);
}

}  // extern "C"
