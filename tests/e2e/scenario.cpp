/*
 * Makes media folders, resets the prefix between installations and drives the wizard up to its
 * directory question. HandmadeMedium puts setup.exe and the demo setup.inf in a fresh scratch
 * folder beside a cab made of the given bytes. ForgetInstallation removes what an installation
 * leaves, so the next run and its snapshot start from nothing. WalkToInstall needs a Wizard
 * already started on a medium, and it throws DriverError as soon as a page or the expected
 * question fails to appear.
 */
#include "tests/e2e/scenario.h"

#include <shlobj.h>

#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"

namespace e2e {

std::string HandmadeMedium(const std::string& name, const std::string& cab_bytes) {
  std::string dir = ScratchDir(name);
  // ScratchDir empties the folder first, so setup.exe never finds a setup.inf or setup.cab left by
  // an earlier scenario of the same name.
  CopyInto(SetupExe(), dir + "\\setup.exe");
  CopyInto(ExampleSource() + "\\setup.inf", dir + "\\setup.inf");
  WriteFile(dir + "\\setup.cab", cab_bytes);
  return dir;
}

void ForgetInstallation(const std::string& install_dir) {
  RemoveTree(install_dir);
  RemoveTree("C:\\TEMP\\NWD");
  RegDeleteTree(HKEY_LOCAL_MACHINE, "Software\\NWD");
  RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Borland");
  RegDeleteTree(HKEY_CURRENT_USER, "Software\\SetupExample");
  const std::string sys = SystemDir();
  for (const char* lib : {"mfcans32.dll", "ntwdblib.dll", "oc30.dll", "vcf132.ocx", "stockrt.dll"})
    DeleteIfExists(sys + "\\" + lib);
  DeleteIfExists(WindowsDir() + "\\stock.ini");
  DeleteIfExists(ShellFolder(CSIDL_FONTS) + "\\LiberationMono-Regular.ttf");
  DeleteIfExists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\software.lnk");
}

void WalkToInstall(Wizard& w, const std::string& dir) {
  w.Choose(kStockItem);
  if (!w.WaitEnabled(kNext, true)) throw DriverError("Next stays disabled after the choice");
  w.Press(kNext);
  if (!w.WaitPage(1)) throw DriverError("page 1 did not show");
  w.Type("Name", "Ann Smith");
  w.Type("Organization", "Acme Test");
  w.Choose("Microsoft SQL");
  w.Type("Server Name", "db01");
  w.Press(kNext);
  if (!w.WaitPage(2)) throw DriverError("page 2 did not show");
  w.Type("Installation Directory", dir);
  w.Press(kInstall);
  MsgBox q = w.WaitBox();
  // The match is exact, and the page shows a path in lower case without trailing separators, so a
  // dir written any other way would not match.
  if (q.text != "Create " + dir + " ?" && q.text.find("already exists") == std::string::npos)
    throw DriverError("unexpected directory question: " + q.text);
  Answer(q, "Yes");
}

}  // namespace e2e
