// The three strings of the main unit: the chosen software's "Company", "Executable" and
// "InstallDirectory". Empty at start, set by each choice, cleared at the end of the program.
#pragma once

#include <string>

namespace main_unit {

extern std::string SelCompany;
extern std::string SelExecutable;
extern std::string SelInstallDir;

// Clears them in the order the program's end does.
void ClearUnitStrings();

}  // namespace main_unit
