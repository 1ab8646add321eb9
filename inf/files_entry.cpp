#include "inf/files_entry.h"

#include "inf/ini_file.h"

namespace {

std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.remove_suffix(1);
  return s;
}

std::string ReplaceMacro(std::string path, std::string_view macro, const std::string& folder) {
  if (path.size() >= macro.size() && SameText(std::string_view(path).substr(0, macro.size()), macro))
    return folder + path.substr(macro.size());
  return path;
}

}  // namespace

std::string ListedTarget(std::string_view line) {
  line = TrimControls(line);
  const auto eq = line.find('=');
  return std::string(eq == std::string_view::npos ? line : line.substr(eq + 1));
}

std::string ExpandFolderMacros(std::string path, const FolderMacros& folders) {
  path = ReplaceMacro(std::move(path), "%INSDIR%", folders.insdir);
  path = ReplaceMacro(std::move(path), "%WINDIR%", folders.windir);
  return ReplaceMacro(std::move(path), "%SYSDIR%", folders.sysdir);
}

std::string FolderPart(std::string_view path) {
  const auto cut = path.find_last_of("\\:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string FileNamePart(std::string_view path) {
  const auto cut = path.find_last_of("\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool MakeFolderPath(const std::string& path, const std::function<bool(const std::string&)>& exists,
                    const std::function<void(const std::string&)>& create) {
  if (path.empty()) return false;
  std::string dir = path;
  if (dir.back() == '\\') dir.pop_back();
  if (dir.size() <= 2 || exists(dir)) return true;
  const std::string parent = FolderPart(dir);
  if (parent == dir) return true;
  if (!MakeFolderPath(parent, exists, create)) return false;
  create(dir);
  return true;
}
