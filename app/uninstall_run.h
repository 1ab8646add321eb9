// setup.exe /uninstall: the installation whose record lies beside the program is removed, with a
// question, a progress window and a closing message, or silently; the exit code tells the result.
#pragma once

#include <string>

#include "unattended/command_line.h"

// program_folder: the running program's folder with its trailing "\".
int RunUninstall(const unattended::Options& options, const std::string& program_folder);

// /cleanup=FOLDER: the uninstaller's temporary copy waits for the uninstaller of FOLDER to end,
// deletes it and the folder when empty, and has itself deleted at the next start of Windows.
int RunCleanup(const std::string& folder);
