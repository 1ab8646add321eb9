// The archive writer of the medium builder (never part of the installer). It writes the layout of
// format.h: header, one entry per file with an "EC2" or "ECS" data stream, optionally a
// "FILE:LIST" entry, and volumes of a bounded size joined by "NEXT:DISKnnn" markers.
// The same inputs and options give byte-identical archives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/exception.h"

namespace archive {

class EArchiveWriteError : public Exception {
 public:
  using Exception::Exception;
};

enum class Method { Zlib, Lzrw };  // "EC2", "ECS"

struct WriterOptions {
  Method method = Method::Zlib;
  int level = 6;  // 0 stores every chunk; 1..9 as zlib's levels ("ECS": 1..9 alike)
  std::string title;
  int64_t volume_size = 0;  // 0: one volume of any size
  bool file_list = false;   // add a "FILE:LIST" entry naming every stored file
};

struct SourceFile {
  std::string stored_name;  // "C:\DIR\FILE.TXT"
  std::string path;         // where the data is read from (file layer path)
  uint64_t size = 0;        // expected size: the data must still have it when read
  int32_t dos_time = 0;
};

// Called after every chunk with the file bytes done and the total.
using WriteProgress = std::function<void(uint64_t done, uint64_t total)>;

// The smallest volume size that always lets a volume hold one chunk and its framing.
int64_t min_volume_size(Method method);

// Writes the files, in the order given, into the archive at path (and its further volumes).
// Returns the paths of the volume files written, the first one first. On a failure raises
// EArchiveWriteError after removing the volume files it had written.
std::vector<std::string> write_archive(const std::string& path,
                                       const std::vector<SourceFile>& files,
                                       const WriterOptions& options,
                                       const WriteProgress& progress = {});

}  // namespace archive
