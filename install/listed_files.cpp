/*
 * Copies each file named in a list of entries from the source folder to its expanded target, first
 * building any missing folders of the target's path. ExpandTarget resolves folder macros against
 * the install, Windows and system folders. MakeTargetFolder creates the folders that are missing.
 * CopyListedFiles drives the loop, records new folders and written files while an uninstall record
 * is open, and logs each copy or refusal. A failed copy is only logged and the loop goes on; only
 * an unresolvable folder or a folder that cannot be made raises.
 */
#include "install/file_steps.h"

#include <windows.h>

#include "base/exception.h"
#include "base/text_rules.h"
#include "inf/files_entry.h"
#include "sys/file_ops.h"
#include "install/install_log.h"
#include "install/uninstall_recorder.h"

namespace install {
namespace {

// Stands in for a folder Windows could not give; no path can hold it.
constexpr char kUnknownFolder[] = "\x01";

std::string ExpandTarget(const std::string& target, const InstallFolders& folders) {
  std::string path =
      ExpandFolderMacros(target, {folders.install_dir, folders.windows_dir.value_or(kUnknownFolder),
                                  folders.system_dir.value_or(kUnknownFolder)});
  // A failed lookup leaves the marker in the path only when the target uses that folder's macro,
  // so a target that never names the unknown folder still passes.
  if (path.find(kUnknownFolder) != std::string::npos) {
    throw ECustomError("Unable to determine the Windows or system directory");
  }
  return path;
}

void MakeTargetFolder(const std::string& folder) {
  // An existing folder needs nothing; an empty folder name still goes on to MakeFolderPath.
  if (!folder.empty() && sys::DirectoryExists(folder)) return;
  bool made = MakeFolderPath(folder, sys::DirectoryExists, [](const std::string& path) {
    // Only folders this call actually made are recorded, so removal later leaves alone any folder
    // that was already there.
    if (sys::MakeDirectory(path)) RecordFolderCreated(path);
  });
  if (!made) throw Exception("Unable to create directory");
}

}  // namespace

void CopyListedFiles(const std::vector<std::string>& lines, const InstallFolders& folders) {
  for (const std::string& line : lines) {
    // Only a blank line is skipped: an entry with an empty value has no folder and fails below.
    if (text::IsBlank(line)) continue;
    std::string target = ExpandTarget(ListedTarget(line), folders);
    MakeTargetFolder(FolderPart(target));
    const std::string source = folders.source_folder + FileNamePart(target);
    // Tested before the copy, so the record can tell a replaced file from a new one; skipped when
    // not recording, since only the record uses it.
    const bool existed = Recording() && sys::FileExists(target);
    const bool copied = sys::CopyFileTo(source, target, false);
    // Read at once, before RecordFileWritten or Log can change the thread's last error.
    const unsigned long code = copied ? 0 : GetLastError();
    if (copied) RecordFileWritten(target, existed);
    Log(copied ? "copied " + source + " to " + target
               : "not copied " + source + " to " + target + ": " + SystemError(code));
  }
}

}  // namespace install
