// The folders Windows and the shell report, looked up where the sequence needs them. The
// program uses the real ones; tests point them at scratch folders. An empty result means the
// folder cannot be had.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace install {

using FolderLookup = std::function<std::optional<std::string>()>;

struct SystemFolders {
  FolderLookup windows;  // GetWindowsDirectoryA
  FolderLookup system;   // GetSystemDirectoryA
  FolderLookup desktop;  // the shell's desktop directory
  FolderLookup fonts;    // the shell's Fonts folder
};

SystemFolders RealSystemFolders();

}  // namespace install
