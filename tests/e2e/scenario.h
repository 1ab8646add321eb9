// Media and machine state shared by the scenarios.
#pragma once

#include <string>

namespace e2e {

inline constexpr const char* kStockItem = "Stock Keeper=STOCK";
inline constexpr const char* kLedgerItem = "Ledger Lite=LEDGER";

// A medium folder with setup.exe, the demo setup.inf and a setup.cab of the given bytes
// (navigation never opens the archive, so no cabtool is needed).
std::string HandmadeMedium(const std::string& name, const std::string& cab_bytes = "not read");

// Removes what an earlier installation into install_dir left in the prefix: the folder,
// C:\TEMP\NWD, the product and engine keys, the registration marks, the shared libraries,
// listed files outside the folder, the font and the desktop shortcut.
void ForgetInstallation(const std::string& install_dir);

// Starts the wizard on the medium, chooses the stock software, fills the user page and asks
// to install into dir; returns once the directory question has been answered Yes.
class Wizard;
void WalkToInstall(Wizard& w, const std::string& dir);

}  // namespace e2e
