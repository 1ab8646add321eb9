// setup.exe started with switches: the log's opening lines, the wizard with a log, and the
// installation without the wizard (/silent, /verysilent) that ends in an exit code.
#pragma once

#include <string>

#include "install/install_software.h"
#include "unattended/command_line.h"

// Start, command line, medium folder and Windows version.
void LogStart(const std::string& command_line, const std::string& source_folder);
// The engine as the wizard calls it, with the answers, the failure's cause and the outcome logged.
void LoggedInstall(const install::InstallRequest& request, install::InstallProgress& progress,
                   const install::InstallServices& services);
// Installs without the wizard; the exit code.
int RunUnattended(const unattended::Options& options, const std::string& source_folder);
