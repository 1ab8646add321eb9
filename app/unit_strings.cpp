/*
 * Defines the three selected-software strings and clears them in reverse declaration order.
 */
#include "app/unit_strings.h"

namespace main_unit {

std::string SelCompany;
std::string SelExecutable;
std::string SelInstallDir;

void ClearUnitStrings() {
  SelInstallDir.clear();
  SelExecutable.clear();
  SelCompany.clear();
}

}  // namespace main_unit
