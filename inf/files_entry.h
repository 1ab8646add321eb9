// The target rules of the lines of a software's <key>_Files section, as the installer applies
// them: pure functions so that the installer and the medium checker agree.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/text_rules.h"

struct FolderMacros {
  std::string insdir;  // installation directory, without a trailing "\"
  std::string windir;
  std::string sysdir;
};

// The target path of one line "name=value": the line without characters of code 0 to 32 at
// both ends, then what follows its first "=" (the whole line without one). Empty: skip the line.
std::string ListedTarget(std::string_view line);

// "%INSDIR%", then "%WINDIR%", then "%SYSDIR%" replaced when they open the path (case ignored).
std::string ExpandFolderMacros(std::string path, const FolderMacros& folders);

using text::FileNamePart;
using text::FolderPart;

// Makes a folder path as the installer does before copying a listed file: false where the
// installer raises "Unable to create directory". exists tells whether a folder is there;
// create is called for each folder to make, parents first (its result is not tested).
bool MakeFolderPath(const std::string& path, const std::function<bool(const std::string&)>& exists,
                    const std::function<void(const std::string&)>& create);
