// The small file layer of the archive code: the only place in archive/ that sees the platform.
// Paths are written with "\" separators everywhere; only the POSIX layer turns them into "/".
// Nothing here throws: operations report success as bool (or an empty optional) and the caller
// decides what a failure means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace archive {

// What makes a file the same file, whatever name leads to it (device and inode, or volume
// serial and file index).
struct FileId {
  uint64_t device = 0;
  uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

// How creating a file below a folder went.
enum class CreateResult {
  Created,
  NoFolder,  // a folder on the way is missing and cannot be made, or a file stands there
  Link,      // a link (symbolic link, junction, mount point) on the way or at the name
  NotFile,   // something else than a plain file at the name: a folder, a FIFO, a device
  Kept,      // the file at the name is one of those to keep
  Failed,    // the system refused to remove the old file or to create the new one
};

// One open file, closed by the destructor. Move-only.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reading, letting other processes read and write the file meanwhile. Only a regular file
  // opens (a FIFO or a device would block or never end); the open itself never waits.
  bool open_read(const std::string& path);
  // Writing into a new, empty file; an existing file is replaced.
  bool create(const std::string& path);
  // Writing at the end of an existing file.
  bool open_append(const std::string& path);

  // Restoring below a folder the user chose: `root` is trusted as given (and made when
  // missing); `below` ("\"-separated) is walked one folder at a time, missing folders are
  // made, and no link (symbolic link, junction, mount point) is followed on the way or at the
  // name; a ".." counts as a link. A file already at the name is removed and a new one made,
  // so a hard link elsewhere keeps its content and a reader elsewhere keeps its data. A file
  // whose identity is in `keep` is left alone.
  CreateResult create_below(const std::string& root, const std::string& below,
                            const std::vector<FileId>& keep);
  // Writing at the end of the regular file at root + below, reached as create_below does;
  // refused for a link, anything else than a plain file, or a file with further hard links.
  bool open_append_below(const std::string& root, const std::string& below);
  void close();
  bool is_open() const { return handle_ != kNone; }

  // Bytes read (fewer than n only at the end of the file), or -1 on a failure.
  std::ptrdiff_t read(void* buf, std::size_t n);
  // True when all n bytes were written.
  bool write(const void* buf, std::size_t n);
  bool seek(int64_t position);
  bool skip(int64_t delta);
  int64_t position() const;  // -1 when unknown
  int64_t size() const;      // -1 when unknown
  // The identity of the open file; empty when the system does not tell it.
  std::optional<FileId> id() const;
  // Sets the last-write time of the open file to an MS-DOS local date-time (see format.h).
  bool set_dos_time(int32_t dos_time);

 private:
  static constexpr intptr_t kNone = -1;
  intptr_t handle_ = kNone;  // a file descriptor or a HANDLE
};

// A regular file is there (a folder of that name does not count).
bool file_exists(const std::string& path);
bool folder_exists(const std::string& path);
// Creates the folder with all missing parents; true when the folder exists afterwards.
bool make_folders(const std::string& path);
// Last-write time of a regular file as an MS-DOS local date-time; empty when there is no file.
std::optional<int32_t> file_dos_time(const std::string& path);
// The same for the entry at root + below, reached as File::create_below reaches it: a link on
// the way or at the name is no file, whatever it points to.
std::optional<int32_t> entry_dos_time(const std::string& root, const std::string& below);

enum class PathKind { None, File, Folder, Other };  // Other: a FIFO, a device, a socket
// What is at the path, links followed.
PathKind path_kind(const std::string& path);
bool set_file_dos_time(const std::string& path, int32_t dos_time);
bool remove_file(const std::string& path);

struct FolderEntry {
  std::string name;  // without its folder
  bool is_folder = false;
  uint64_t size = 0;
  int32_t dos_time = 0;
};
// The entries of a folder, without "." and "..", sorted by name; empty when it cannot be read.
std::optional<std::vector<FolderEntry>> list_folder(const std::string& path);

// The path as the platform wants it ("\" becomes "/" on POSIX).
std::string native_path(const std::string& path);

}  // namespace archive
