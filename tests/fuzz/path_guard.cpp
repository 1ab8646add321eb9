/*
 * Keeps file-system writes inside one root folder while checking is armed. The wrapped calls are
 * open and openat with a write flag, mkdir, unlink, rename, utimensat and truncate, following the
 * linker's --wrap naming. real_location turns each path into its real place, links resolved, and
 * inside_root_at compares that place with the root, itself resolved when allow_writes_under is
 * called. When unarmed, every path passes. A refused call is counted; it either aborts with a
 * report or fails with EACCES, as set_abort_on_violation chose.
 */
#include "tests/fuzz/path_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstring>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace fuzz_guard {
namespace {

// The root in resolved form, so it compares with resolved paths.
std::string g_root;
int g_refused = 0;
bool g_abort = true;
// Off by default: until set_armed(true), every call passes unchecked.
bool g_armed = false;

}  // namespace

void allow_writes_under(const std::string& root) {
  g_root = real_location(AT_FDCWD, root.c_str(), true);
}
int refused_calls() { return g_refused; }
void set_abort_on_violation(bool on) { g_abort = on; }
void set_armed(bool on) { g_armed = on; }

// Makes the path absolute against the working folder ("/" if getcwd fails), drops empty and "."
// parts and lets ".." remove the part before it. "/a/./b/../c" becomes "/a/c", and ".." at the
// root stays at "/". Links are not looked at.
std::string absolute_lexical(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char cwd[4096];
    full = std::string(getcwd(cwd, sizeof cwd) ? cwd : "/") + "/" + full;
  }
  std::vector<std::string> parts;
  std::size_t i = 0;
  // Running to i == size takes in the last part; j is clamped where no further '/' is found.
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

namespace {

// The path with every folder that exists replaced by its real location (links resolved).
std::string real_prefix(const std::string& absolute) {
  // Strips final parts until realpath finds an existing prefix, then appends what was stripped.
  // For "/t/LINK/new/x" with only "/t/LINK" existing, LINK's real target takes its place and
  // "/new/x" follows.
  std::string head = absolute, tail;
  while (head.size() > 1) {
    char buf[PATH_MAX];
    if (realpath(head.c_str(), buf)) return absolute_lexical(std::string(buf) + tail);
    const std::size_t slash = head.find_last_of('/');
    tail = head.substr(slash) + tail;
    head = slash == 0 ? "/" : head.substr(0, slash);
  }
  // Nothing but "/" exists, so the path is only normalised lexically.
  return absolute_lexical(absolute);
}

}  // namespace

// Relative paths are taken against dirfd, whose folder is read from /proc/self/fd.
std::string real_location(int dirfd, const char* path, bool follow_final) {
  std::string full = path ? path : "";
  if (full.empty() || full[0] != '/') {
    char base[PATH_MAX] = "/";
    if (dirfd == AT_FDCWD) {
      if (!getcwd(base, sizeof base)) std::strcpy(base, "/");
    } else {
      const std::string fd_link = "/proc/self/fd/" + std::to_string(dirfd);
      const ssize_t n = readlink(fd_link.c_str(), base, sizeof base - 1);
      // If readlink fails, base is empty and the path is taken from "/".
      base[n > 0 ? n : 0] = '\0';
    }
    full = std::string(base) + "/" + full;
  }
  // At most 40 links are followed at the final name, which bounds a link cycle.
  for (int hops = 0; hops < 40; ++hops) {
    full = absolute_lexical(full);
    const std::size_t slash = full.find_last_of('/');
    const std::string folder = real_prefix(slash == 0 ? "/" : full.substr(0, slash));
    full = (folder == "/" ? "" : folder) + full.substr(slash);
    struct stat st;
    // Stops when the last name is not a link or is not to be followed; the folder part is resolved
    // either way.
    if (!follow_final || lstat(full.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    char target[PATH_MAX];
    const ssize_t n = readlink(full.c_str(), target, sizeof target - 1);
    if (n <= 0) break;
    target[n] = '\0';
    // A relative link target counts from the link's own folder.
    full = target[0] == '/' ? std::string(target) : folder + "/" + target;
  }
  return full;
}

bool inside_root(const std::string& path) { return inside_root_at(AT_FDCWD, path.c_str(), true); }

bool inside_root_at(int dirfd, const char* path, bool follow_final) {
  // Unarmed, everything passes; armed with no root, nothing does.
  if (!g_armed) return true;
  if (g_root.empty()) return false;
  const std::string p = real_location(dirfd, path, follow_final);
  // The '/' test keeps "/tmp/rootX" from passing as inside "/tmp/root".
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
  // Fails the way the system call would, so the file layer's own error path is what gets
  // exercised.
  errno = EACCES;
  return -1;
}

}  // namespace fuzz_guard

using fuzz_guard::refuse;

extern "C" {

int __real_open(const char* path, int flags, ...);
int __real_openat(int dirfd, const char* path, int flags, ...);
int __real_mkdir(const char* path, mode_t mode);
int __real_mkdirat(int dirfd, const char* path, mode_t mode);
int __real_unlink(const char* path);
int __real_unlinkat(int dirfd, const char* path, int flags);
int __real_rename(const char* from, const char* to);
int __real_renameat(int fromfd, const char* from, int tofd, const char* to);
int __real_utimensat(int dirfd, const char* path, const struct timespec times[2], int flags);
int __real_truncate(const char* path, off_t length);

// Any flag that can change a file makes the open checked; a read-only open passes.
static bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

// Where an open lands: through a link at the name unless the flags forbid following it.
static bool follows(int flags) {
  // With O_CREAT | O_EXCL the open fails on an existing link and does not follow it, so in that
  // case, and with O_NOFOLLOW, the name itself is judged.
  return !(flags & O_NOFOLLOW) && (flags & (O_CREAT | O_EXCL)) != (O_CREAT | O_EXCL);
}

static mode_t mode_arg(int flags, va_list ap) {
  // The mode argument is present, and read, only with O_CREAT.
  return (flags & O_CREAT) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

int __wrap_open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_arg(flags, ap);
  va_end(ap);
  if (writes(flags) && !fuzz_guard::inside_root_at(AT_FDCWD, path, follows(flags)))
    return refuse("open", path);
  return __real_open(path, flags, mode);
}

int __wrap_openat(int dirfd, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = mode_arg(flags, ap);
  va_end(ap);
  if (writes(flags) && !fuzz_guard::inside_root_at(dirfd, path, follows(flags)))
    return refuse("openat", path);
  return __real_openat(dirfd, path, flags, mode);
}

// make_folders walks every parent of the target: an existing folder outside is no harm.
static int guarded_mkdir(int dirfd, const char* path, mode_t mode) {
  // An outside folder that already exists gets EEXIST rather than a refusal, so walking the
  // parents of a folder inside goes on. fstatat with flag 0 follows links.
  if (!fuzz_guard::inside_root_at(dirfd, path, false)) {
    struct stat st;
    if (fstatat(dirfd, path, &st, 0) == 0) {
      errno = EEXIST;
      return -1;
    }
    return refuse("mkdir", path);
  }
  return dirfd == AT_FDCWD ? __real_mkdir(path, mode) : __real_mkdirat(dirfd, path, mode);
}

int __wrap_mkdir(const char* path, mode_t mode) { return guarded_mkdir(AT_FDCWD, path, mode); }
int __wrap_mkdirat(int dirfd, const char* path, mode_t mode) {
  return guarded_mkdir(dirfd, path, mode);
}

// Unlinking removes the name in its folder, not a link's target, so the final name is not
// followed.
int __wrap_unlink(const char* path) {
  return fuzz_guard::inside_root_at(AT_FDCWD, path, false) ? __real_unlink(path)
                                                           : refuse("unlink", path);
}

int __wrap_unlinkat(int dirfd, const char* path, int flags) {
  return fuzz_guard::inside_root_at(dirfd, path, false) ? __real_unlinkat(dirfd, path, flags)
                                                        : refuse("unlinkat", path);
}

// Both the source and the destination must lie inside.
int __wrap_rename(const char* from, const char* to) {
  if (!fuzz_guard::inside_root_at(AT_FDCWD, from, false)) return refuse("rename", from);
  if (!fuzz_guard::inside_root_at(AT_FDCWD, to, false)) return refuse("rename", to);
  return __real_rename(from, to);
}

int __wrap_renameat(int fromfd, const char* from, int tofd, const char* to) {
  if (!fuzz_guard::inside_root_at(fromfd, from, false)) return refuse("renameat", from);
  if (!fuzz_guard::inside_root_at(tofd, to, false)) return refuse("renameat", to);
  return __real_renameat(fromfd, from, tofd, to);
}

int __wrap_utimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
  // A null path means dirfd itself; it is passed on unchecked.
  if (path && !fuzz_guard::inside_root_at(dirfd, path, !(flags & AT_SYMLINK_NOFOLLOW)))
    return refuse("utimensat", path);
  return __real_utimensat(dirfd, path, times, flags);
}

// truncate acts on the link's target, so the final name is followed.
int __wrap_truncate(const char* path, off_t length) {
  return fuzz_guard::inside_root_at(AT_FDCWD, path, true) ? __real_truncate(path, length)
                                                          : refuse("truncate", path);
}

}  // extern "C"
