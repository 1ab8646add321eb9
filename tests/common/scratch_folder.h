// One way for every test to get a folder of its own: fresh below the temporary folder, and
// removed with everything in it (read-only files included) when the test is done.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace test_common {

// Removes a tree, read-only entries too (Windows refuses to delete those); whatever cannot be
// removed stays without an error.
inline void remove_tree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(root, ec)))
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (std::error_code ignored; !it->is_symlink(ignored))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  fs::remove_all(root, ec);
}

// The bytes of a file named with "\" or "/" separators; empty when it cannot be read.
inline std::string read_file(const std::string& path) {
  std::string p = path;
#ifndef _WIN32
  for (auto& ch : p)
    if (ch == '\\') ch = '/';
#endif
  std::ifstream in(std::filesystem::path(p), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag = "test") {
    static std::atomic<int> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = std::filesystem::temp_directory_path() /
            (tag + "-" + std::to_string(now) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
  }
  ~ScratchFolder() { remove_tree(root_); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // A path inside, with "\" separators, as the installer's code takes paths.
  std::string path(const std::string& relative = "") const {
    std::string p = root_.string();
    for (auto& ch : p)
      if (ch == '/') ch = '\\';
    return relative.empty() ? p : p + "\\" + relative;
  }
  // A path inside in the system's own form, for code that takes native paths.
  std::string operator/(const std::string& relative) const { return native(relative).string(); }

  // Writes a file inside, making its folders.
  void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path p = native(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& relative, const std::string& text) const {
    write(relative, std::vector<uint8_t>(text.begin(), text.end()));
  }
  std::string read(const std::string& relative) const { return read_file(path(relative)); }
  bool exists(const std::string& relative) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(native(relative), ec);
  }

 private:
  std::filesystem::path native(const std::string& relative) const {
    std::string r = relative;
#ifndef _WIN32
    for (auto& ch : r)
      if (ch == '\\') ch = '/';
#endif
    return relative.empty() ? root_ : root_ / r;
  }
  std::filesystem::path root_;
};

}  // namespace test_common
