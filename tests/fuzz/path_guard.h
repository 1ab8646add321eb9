// Keeps a fuzzed restore from touching anything outside its sandbox.
// The fuzz targets link with -Wl,--wrap for the file-system calls of the POSIX file layer; each
// wrapped call that would create, change or remove something outside the allowed root is refused
// and reported as a crash, so a path escape is both prevented and found.
#pragma once

#include <string>

namespace fuzz_guard {

// Absolute path below which writes are allowed; an empty root allows nothing.
void allow_writes_under(const std::string& root);

// The path made absolute (against the working folder) with ".", ".." and "//" resolved
// lexically.
std::string absolute_lexical(const std::string& path);

// Where a call on `path` (relative to the folder open as `dirfd`, or AT_FDCWD) really lands:
// links in its folders resolved, and the link at its name too when the call follows it. The
// sandbox plants links in the target folder, so a write through one is seen as the write
// outside that it is.
std::string real_location(int dirfd, const char* path, bool follow_final);

// True when the path lies inside the allowed root (or is the root).
bool inside_root(const std::string& path);
bool inside_root_at(int dirfd, const char* path, bool follow_final);

// Number of refused calls since the start; a probe run checks that the wrapping is in effect.
int refused_calls();

// The guard judges calls only while armed (libFuzzer itself writes its corpus through the same
// wrapped calls); Armed arms it for its lifetime.
void set_armed(bool on);
struct Armed {
  Armed() { set_armed(true); }
  ~Armed() { set_armed(false); }
};

// When true, a refused call aborts the process (the fuzzing mode); otherwise it only fails.
void set_abort_on_violation(bool on);

}  // namespace fuzz_guard
