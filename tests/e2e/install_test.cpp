// A whole installation from a medium that `cabtool medium` built with setup.cab spread over
// several volumes: the disk prompts are answered, the restart question is declined, and every
// effect is looked for where the installer must have left it.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <chrono>
#include <cstdio>

#include "tests/common/dde_recorder.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"

namespace e2e {
namespace {

constexpr const char* kDir = "c:\\e2estock";
// The exact text of the final box; AnswerDiskPrompts stops when it appears.
constexpr const char* kRestart = "Close all Open Programs to Restart Computer .. Restart ?";

// A medium whose setup.cab spans two or three volumes.
std::string SpannedMedium() {
  // The first build only measures setup.cab. The second is given half that size plus 4096 (100000
  // bytes gives 54096), and the test then checks for setup.002 and setup.003.
  std::string probe = ScratchDir("install-probe");
  BuildMedium(probe);
  const long whole = static_cast<long>(ReadFile(probe + "\\setup.cab").size());
  std::string medium = ScratchDir("install-medium");
  BuildMedium(medium, whole / 2 + 4096);
  return medium;
}

// Answers disk prompts until the restart question shows; returns the disk numbers asked for.
std::vector<std::string> AnswerDiskPrompts(Wizard& w, MsgBox& restart) {
  std::vector<std::string> disks;
  const std::string prompt = "Please insert disk ";
  for (;;) {
    // Each box gets up to 120 s, scaled, to appear.
    MsgBox box = w.WaitBox(120000);
    if (box.text == kRestart) {
      restart = box;
      return disks;
    }
    // rfind(prompt, 0) is a prefix test: any box other than a disk prompt or the restart question
    // stops the test with its text.
    if (box.text.rfind(prompt, 0) != 0) throw DriverError("unexpected box: " + box.text);
    EXPECT_EQ(box.text.substr(box.text.find(" and")), " and click OK to continue.");
    // For "Please insert disk 2 and click OK to continue." the prompt is 19 characters and " and"
    // starts at 20, so the disk is the 1-character substring "2".
    disks.push_back(box.text.substr(prompt.size(), box.text.find(" and") - prompt.size()));
    Answer(box, "OK");
  }
}

// SCOPED_TRACE tags every failure with the installed path; the ASSERT returns from this helper
// only.
void ExpectSameFile(const std::string& source, const std::string& installed) {
  SCOPED_TRACE(installed);
  ASSERT_TRUE(FileExists(installed));
  EXPECT_EQ(ReadFile(installed), ReadFile(source));
}

// The DOS date and time are compared only when the file exists, since ExpectSameFile has already
// reported a missing one.
void ExpectRestored(const std::string& source, const std::string& installed) {
  ExpectSameFile(source, installed);
  if (FileExists(installed)) {
    EXPECT_EQ(DosDateTime(installed), DosDateTime(source)) << installed;
  }
}

// A missing value reads as "<missing>", so it differs from an empty one such as the expected "HOST
// NAME".
void ExpectRegistryValues(HKEY root, const std::string& key,
                          const std::vector<std::pair<const char*, std::string>>& values) {
  for (const auto& [name, data] : values)
    EXPECT_EQ(RegString(root, key, name).value_or("<missing>"), data) << key << " " << name;
}

// The last page after success: both bars at 100 %, the four task boxes visible and checked, and no
// way back or forward.
void ExpectFinalPageState(Wizard& w) {
  EXPECT_EQ(w.Page(), 3);
  EXPECT_EQ(w.MainPercent(), "100 %");
  EXPECT_EQ(w.ArchivePercent(), "100 %");
  for (const char* task : {"Checking Free Disk Space", "Copying Files", "Updating Registry",
                           "Registering ActiveX Controls"}) {
    HWND box = w.Control(task);
    EXPECT_TRUE(IsVisible(box) && IsChecked(box)) << task;
  }
  for (const char* b : {kPrev, kNext, kInstall}) EXPECT_FALSE(IsEnabled(w.Button(b))) << b;
}

TEST(Install, FullInstallationFromASpannedMedium) {
  const std::string medium = SpannedMedium();
  ASSERT_TRUE(FileExists(medium + "\\setup.002")) << "the medium must span volumes";
  const int volumes = FileExists(medium + "\\setup.003") ? 3 : 2;
  ForgetInstallation(kDir);

  testsupport::DdeRecorder progman;
  Wizard w(medium);
  WalkToInstall(w, kDir);
  // Timing starts after WalkToInstall and ends when the restart question shows, so it covers the
  // installation and the disk prompts.
  const auto started = std::chrono::steady_clock::now();
  MsgBox restart;
  std::vector<std::string> disks = AnswerDiskPrompts(w, restart);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("installation took %.2f s (%d volumes, prompts answered by the driver)\n", seconds,
              volumes);
  WriteFile(ScratchDir("install-timing") + "\\seconds.txt", std::to_string(seconds) + "\n");

  std::vector<std::string> expected_disks = {"2"};
  if (volumes == 3) expected_disks.push_back("3");
  EXPECT_EQ(disks, expected_disks);
  RECT at{};
  // Polled for up to 3 s because the box may be moved after it appears; the EXPECTs below then
  // report where it ended up.
  WaitUntil(
      [&] {
        at = ScreenRect(restart.hwnd);
        return at.left == 280 && at.top == 300;
      },
      3000);
  EXPECT_EQ(at.left, 280) << "the restart question is placed at 280, 300";
  EXPECT_EQ(at.top, 300);
  ExpectFinalPageState(w);
  Answer(restart, "Cancel");  // OK would restart: ExitWindowsEx ends the whole prefix
  ASSERT_TRUE(w.WaitEnd(15000));

  const std::string src = ExampleSource();
  const std::string dir = kDir;
  // The expected execute data: three bracketed commands, each ending in CRLF. The recorder keeps
  // the closing zero byte, so one is appended below, and the vector must hold exactly one
  // transaction.
  const std::string group =
      "[CreateGroup(\"Stock Keeper\")]\r\n"
      "[AddItem(" +
      dir +
      "\\stock.exe, \"Stock Keeper Version 2.1\")]\r\n"
      "[ExitProgMan(1)]\r\n";
  EXPECT_EQ(progman.Commands(), std::vector<std::string>{group + std::string(1, '\0')});

  // Files restored from the archives keep their source DOS date and time.
  for (const char* f : {"readme.txt", "license.txt", "mfcans32.dll", "ntwdblib.dll", "oc30.dll",
                        "vcf132.ocx", "LiberationMono-Regular.ttf"})
    ExpectRestored(src + "\\root\\" + f, dir + "\\" + f);
  for (const char* f : {"engine.cfg", "locale.txt"})
    ExpectRestored(src + "\\engine\\" + f, dir + "\\mlengine\\" + f);

  // Listed files, the executable, shared libraries, fonts.
  ExpectSameFile(src + "\\files\\stock.dat", dir + "\\data\\stock.dat");
  // Listed files can go to the Windows and system folders as well as into the install folder.
  ExpectSameFile(src + "\\files\\stock.ini", WindowsDir() + "\\stock.ini");
  ExpectSameFile(src + "\\files\\stockrt.dll", SystemDir() + "\\stockrt.dll");
  ExpectSameFile(medium + "\\stock.exe", dir + "\\stock.exe");
  for (const char* lib : {"mfcans32.dll", "ntwdblib.dll", "oc30.dll", "vcf132.ocx"})
    ExpectSameFile(src + "\\root\\" + lib, SystemDir() + "\\" + lib);
  ExpectRegistryValues(
      HKEY_CURRENT_USER, "Software\\SetupExample\\Registered",
      {{"oc30.dll", SystemDir() + "\\oc30.dll"}, {"vcf132.ocx", SystemDir() + "\\vcf132.ocx"}});
  ExpectSameFile(src + "\\root\\LiberationMono-Regular.ttf",
                 ShellFolder(CSIDL_FONTS) + "\\LiberationMono-Regular.ttf");

  // The working folder is expected with a trailing backslash.
  LinkTarget link = ReadShortcut(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\software.lnk");
  EXPECT_EQ(link.path, dir + "\\stock.exe");
  EXPECT_EQ(link.working_dir, dir + "\\");

  ExpectRegistryValues(HKEY_LOCAL_MACHINE, "Software\\NWD",
                       {{"Application Name", "Stock Keeper Version 2.1"},
                        {"User Name", "Ann Smith"},
                        {"Organization", "Acme Test"},
                        {"CompanyName", "Example Traders Ltd"},
                        {"InstallPath", dir},
                        {"BackEnd", "SQL-WIN-95"},
                        {"ServerName", "DB01"},
                        {"HostName", "DB01"},
                        {"DataPath", "c:\\stock\\data"},
                        {"Edition", "Standard"},
                        {"Options", "sort=name"}});
  const std::string engine = dir + "\\mlengine";
  // Database engine paths all point under the install folder's mlengine.
  ExpectRegistryValues(HKEY_LOCAL_MACHINE, "SOFTWARE\\Borland\\Database Engine",
                       {{"DLLPATH", engine}, {"CONFIGFILE01", engine + "\\idapi32.cfg"}});
  ExpectRegistryValues(HKEY_LOCAL_MACHINE, "SOFTWARE\\Borland\\BLW32",
                       {{"BLAPIPATH", engine}, {"LOCALE_LIB7", engine + "\\JAPAN.BLL"}});
  ExpectRegistryValues(HKEY_LOCAL_MACHINE,
                       "SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS\\MSSQL\\DB OPEN",
                       {{"SERVER NAME", "MSS_SERVER"}, {"HOST NAME", ""}});

  // Temporary files gone, the temporary root kept.
  EXPECT_FALSE(FolderExists("C:\\TEMP\\NWD"));
  // C:\TEMP must survive while its NWD folder is removed.
  EXPECT_TRUE(FolderExists("C:\\TEMP"));
}

// The other software of the medium, with another back end: its own entries, no server values,
// a listed file in a folder the installer must make, and the shortcut now points at it.
TEST(Install, SecondSoftwareWithTheParadoxBackEnd) {
  const std::string dir = "c:\\e2eledger";
  const std::string medium = ScratchDir("install-ledger");
  BuildMedium(medium);
  ForgetInstallation(dir);

  testsupport::DdeRecorder progman;
  Wizard w(medium);
  // Picking the second software before Next; WaitEnabled guards against pressing Next before the
  // choice registers.
  w.Choose(kLedgerItem);
  ASSERT_TRUE(w.WaitEnabled(kNext, true));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(1));
  w.Type("Name", "Bo Lind");
  w.Choose("Paradox");
  // A server name typed under Paradox must still leave ServerName and HostName unwritten, as
  // checked at the end.
  w.Type("Server Name", "ignored");
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(2));
  // The proposed default folder is checked before it is overwritten.
  EXPECT_EQ(w.EditText("Installation Directory"), "c:\\ledger");
  w.Type("Installation Directory", dir);
  w.Press(kInstall);
  // The confirmation after Install is accepted before the installation runs.
  Answer(w.WaitBox(), "Yes");
  MsgBox restart = w.WaitBox(120000);
  ASSERT_EQ(restart.text, kRestart);
  Answer(restart, "Cancel");
  ASSERT_TRUE(w.WaitEnd(15000));

  const std::string src = ExampleSource();
  ExpectSameFile(src + "\\files\\guide.txt", dir + "\\docs\\guide.txt");
  ExpectSameFile(src + "\\files\\ledger.ini", dir + "\\ledger.ini");
  ExpectSameFile(medium + "\\ledger.exe", dir + "\\ledger.exe");
  EXPECT_EQ(ReadShortcut(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\software.lnk").path,
            dir + "\\ledger.exe");
  ExpectRegistryValues(HKEY_LOCAL_MACHINE, "Software\\NWD",
                       {{"Application Name", "Ledger Lite Version 1.0"},
                        {"User Name", "Bo Lind"},
                        {"CompanyName", "Example Books"},
                        {"BackEnd", "PDX-WIN-95"},
                        {"Currency", "EUR"}});
  // Both server values must be absent, not merely empty.
  for (const char* absent : {"ServerName", "HostName"})
    EXPECT_FALSE(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", absent).has_value()) << absent;
}

}  // namespace
}  // namespace e2e
