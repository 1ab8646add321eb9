/*
 * Applies the target rules of listed files: ListedTarget cuts the path out of a line,
 * ExpandFolderMacros replaces an opening folder macro, and MakeFolderPath makes missing folders
 * through the caller's callbacks, each parent before its child.
 */
#include "inf/files_entry.h"

#include "inf/ini_file.h"

namespace {

std::string ReplaceMacro(std::string path, std::string_view macro, const std::string& folder) {
  if (path.size() >= macro.size() &&
      SameText(std::string_view(path).substr(0, macro.size()), macro))
    return folder + path.substr(macro.size());
  return path;
}

}  // namespace

std::string ListedTarget(std::string_view line) {
  const std::string trimmed = text::Trim(line);
  const auto eq = trimmed.find('=');
  return eq == std::string::npos ? trimmed : trimmed.substr(eq + 1);
}

std::string ExpandFolderMacros(std::string path, const FolderMacros& folders) {
  // Each macro is tried on the result of the one before, and only at the start: "%insdir%\bin"
  // with insdir "C:\App" gives "C:\App\bin".
  path = ReplaceMacro(std::move(path), "%INSDIR%", folders.insdir);
  path = ReplaceMacro(std::move(path), "%WINDIR%", folders.windir);
  return ReplaceMacro(std::move(path), "%SYSDIR%", folders.sysdir);
}

bool MakeFolderPath(const std::string& path, const std::function<bool(const std::string&)>& exists,
                    const std::function<void(const std::string&)>& create) {
  if (path.empty()) return false;
  std::string dir = path;
  if (dir.back() == '\\') dir.pop_back();
  // Two characters or fewer, such as "C:", count as a drive root that needs no making.
  if (dir.size() <= 2 || exists(dir)) return true;
  const std::string parent = FolderPart(dir);
  if (parent == dir) return true;
  if (!MakeFolderPath(parent, exists, create)) return false;
  create(dir);
  return true;
}
