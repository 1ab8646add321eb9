// The installed program's entries in the shell: a Program Manager group over DDE and the
// desktop shortcut "software.lnk".
#pragma once

#include <optional>
#include <string>

namespace install {

// The three command lines, each ending in CR LF (the closing NUL is added when sent).
std::string ProgramGroupCommands(const std::string& group, const std::string& program_path,
                                 const std::string& title);

// Sends the commands to "PROGMAN" with an empty topic without waiting; nothing is checked or
// reported, so a missing Program Manager costs only the group.
void CreateProgramGroup(const std::string& group, const std::string& program_path,
                        const std::string& title);

// Links the target from "<desktop>\software.lnk". Raises EOleSysError when the shell link object
// cannot be created, EIntfCastError when it lacks IShellLinkA or IPersistFile. Without a desktop
// folder the link is not saved.
void CreateDesktopShortcut(const std::string& target, const std::optional<std::string>& desktop);

}  // namespace install
