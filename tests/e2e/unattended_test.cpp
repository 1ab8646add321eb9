// setup.exe with switches: a silent installation leaves what the wizard leaves for the same
// answers; /verysilent shows nothing; each exit code with its log lines and messages.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <map>

#include "tests/common/dde_recorder.h"
#include "tests/e2e/driver/process.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"
#include "setup_version.h"

namespace e2e {
namespace {

// Lower case with no trailing separator, as the wizard shows a directory, so WalkToInstall's exact
// match on the "Create ... ?" question holds.
constexpr const char* kDir = "c:\\e2estock";
// The last box of a wizard installation. Answering it Cancel ends the program without a restart.
constexpr const char* kRestart = "Close all Open Programs to Restart Computer .. Restart ?";
// The same answers WalkToInstall types into the wizard, given as switches: software, user,
// organisation, SQL back end, server and kDir. This makes the two snapshots comparable.
const std::vector<std::string> kStockAnswers = {"/software=STOCK", "/user=Ann Smith",
                                                "/org=Acme Test",  "/backend=sql",
                                                "/server=db01",    std::string("/dir=") + kDir};

// Everything an installation leaves, as name -> content, to compare two installations.
using Snapshot = std::map<std::string, std::string>;

// Keys each file below folder by label plus its relative path and stores its bytes. A missing
// folder adds nothing, so an absent installation shows up as missing entries rather than as an
// error.
void AddTree(Snapshot& s, const std::string& label, const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      AddTree(s, label + "\\" + name, folder + "\\" + name);
    else
      s[label + "\\" + name] = ReadFile(folder + "\\" + name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// Each value becomes "label\path : name" mapped to its type and raw bytes, so a change in either
// one breaks equality. A name over 512 bytes or data over 4096 bytes makes RegEnumValueA fail,
// which ends that key's value loop.
void AddKey(Snapshot& s, HKEY root, const std::string& label, const std::string& path) {
  HKEY key;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  char name[512];
  BYTE data[4096];
  for (DWORD i = 0;; ++i) {
    DWORD name_size = sizeof name, data_size = sizeof data, type = 0;
    if (RegEnumValueA(key, i, name, &name_size, nullptr, &type, data, &data_size) != ERROR_SUCCESS)
      break;
    s[label + "\\" + path + " : " + name] =
        std::to_string(type) + " " + std::string(reinterpret_cast<char*>(data), data_size);
  }
  // Subkey names are collected and the key is closed before recursing, so only one key handle is
  // open at any time.
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    DWORD name_size = sizeof name;
    if (RegEnumKeyExA(key, i, name, &name_size, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    subkeys.push_back(name);
  }
  RegCloseKey(key);
  for (const std::string& sub : subkeys) AddKey(s, root, label, path + "\\" + sub);
}

// ReadFile throws for a missing file, so a snapshot can only be taken after an installation that
// placed every listed file. The progman commands are numbered in the order received, so their
// order is part of the comparison.
Snapshot TakeSnapshot(const std::vector<std::string>& progman_commands) {
  Snapshot s;
  AddTree(s, "dir", kDir);
  AddKey(s, HKEY_LOCAL_MACHINE, "HKLM", "Software\\NWD");
  AddKey(s, HKEY_LOCAL_MACHINE, "HKLM", "SOFTWARE\\Borland");
  AddKey(s, HKEY_CURRENT_USER, "HKCU", "Software\\SetupExample");
  for (const char* f : {"mfcans32.dll", "ntwdblib.dll", "oc30.dll", "vcf132.ocx", "stockrt.dll"})
    s[std::string("system\\") + f] = ReadFile(SystemDir() + "\\" + f);
  s["windows\\stock.ini"] = ReadFile(WindowsDir() + "\\stock.ini");
  s["fonts\\LiberationMono-Regular.ttf"] =
      ReadFile(ShellFolder(CSIDL_FONTS) + "\\LiberationMono-Regular.ttf");
  const LinkTarget link = ReadShortcut(ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\software.lnk");
  s["desktop\\software.lnk"] = link.path + " in " + link.working_dir;
  for (std::size_t i = 0; i < progman_commands.size(); ++i)
    s["progman " + std::to_string(i)] = progman_commands[i];
  // This records whether the clean-up step removed the temporary folder, not what it contained.
  s["temp folder"] = FolderExists("C:\\TEMP\\NWD") ? "kept" : "removed";
  return s;
}

// The probe medium is built only to measure its cab. A 100000-byte cab, for example, gives a disk
// size of 54096, which is smaller than the whole archive, so the real medium needs a second
// volume.
std::string SpannedMedium() {
  std::string probe = ScratchDir("unattended-probe");
  BuildMedium(probe);
  const long whole = static_cast<long>(ReadFile(probe + "\\setup.cab").size());
  std::string medium = ScratchDir("unattended-medium");
  BuildMedium(medium, whole / 2 + 4096);
  return medium;
}

// args is taken by value, so the caller's list stays unchanged.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The program's top-level windows that are showing (message boxes and the silent window).
struct WindowSearch {
  DWORD pid;
  std::vector<HWND> found;
};

// A named CALLBACK, not a lambda: on i686 the enumeration calls it as stdcall.
BOOL CALLBACK CollectVisibleOf(HWND w, LPARAM p) {
  auto* s = reinterpret_cast<WindowSearch*>(p);
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  if (owner == s->pid && IsWindowVisible(w)) s->found.push_back(w);
  return TRUE;
}

std::vector<HWND> VisibleWindowsOf(DWORD pid) {
  WindowSearch search{pid, {}};
  EnumWindows(CollectVisibleOf, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Runs setup.exe to its end, looking for windows all along; the exit code.
DWORD RunWithoutWindows(const std::string& medium, const std::vector<std::string>& args,
                        bool& showed_window) {
  Process p(medium + "\\setup.exe", args, medium);
  showed_window = false;
  while (!p.WaitExit(20)) showed_window = showed_window || !VisibleWindowsOf(p.Id()).empty();
  return p.ExitCode();
}

std::string LogPath(const std::string& name) {
  // ScratchDir empties the folder each time, so a log from an earlier case or run cannot satisfy
  // the checks.
  return ScratchDir("unattended-log-" + name) + "\\setup.log";
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Unattended, SilentInstallLeavesWhatTheWizardLeaves) {
  const std::string medium = SpannedMedium();
  // The disk prompts and the "disk 2" log line only occur on a medium that spans volumes.
  ASSERT_TRUE(FileExists(medium + "\\setup.002")) << "the medium must span volumes";

  // Both runs start from a cleaned prefix, and each has its own DdeRecorder, so the snapshots
  // differ only by what each installation did.
  ForgetInstallation(kDir);
  Snapshot wizard;
  {
    testsupport::DdeRecorder progman;
    Wizard w(medium);
    WalkToInstall(w, kDir);
    // Each box before the restart question is taken as a disk prompt and answered OK; 120 s covers
    // a whole installation step between two boxes.
    for (;;) {
      MsgBox box = w.WaitBox(120000);
      if (box.text == kRestart) {
        Answer(box, "Cancel");
        break;
      }
      Answer(box, "OK");  // the disk prompts
    }
    ASSERT_TRUE(w.WaitEnd(15000));
    wizard = TakeSnapshot(progman.Commands());
  }

  ForgetInstallation(kDir);
  const std::string log = LogPath("silent");
  Snapshot silent;
  {
    testsupport::DdeRecorder progman;
    Process p(medium + "\\setup.exe", With(kStockAnswers, {"/SILENT", "-log=" + log}), medium);
    // One small window titled with the software, and no question.
    ASSERT_TRUE(WaitUntil(
        [&] {
          // An early end of the process also stops the wait, leaving the exit code and the
          // snapshot comparison to report what went wrong.
          return FindWindowA("SetupSilentWindow", "Stock Keeper Version 2.1") != nullptr ||
                 !p.Running();
        },
        20000));
    ASSERT_TRUE(p.WaitExit(120000));
    EXPECT_EQ(p.ExitCode(), 0u);
    silent = TakeSnapshot(progman.Commands());
  }
  // Over 100 entries ensures the equality is not between two nearly empty snapshots.
  EXPECT_GT(wizard.size(), 100u);  // files, registry values, shell entries
  EXPECT_EQ(silent, wizard);

  const std::string text = ReadFile(log);
  for (const char* line :
       {"setup.exe " SETUP_VERSION " started: ",
        "command line: /software=STOCK \"/user=Ann Smith\"", "user: Ann Smith", "server: DB01",
        "directory: c:\\e2estock", "step: archives", "disk 2: ", "restored 7 files (",
        " bytes) from c:\\TEMP\\NWD\\root.cab", "key HKLM\\Software\\NWD",
        "  ServerName REG_SZ \"DB01\"", "program group commands: [CreateGroup(\"Stock Keeper\")]",
        "registered ", "font LiberationMono-Regular.ttf installed", "step: clean-up",
        "outcome: installed", "no restart", "exit code 0"})
    EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
  // A time stamp before the first message puts a space within the log's first 24 characters.
  EXPECT_TRUE(Has(text.substr(0, 24), " ")) << "each line starts with its time stamp";
}

TEST(Unattended, VerySilentShowsNothingAndReportsByExitCodeAndLog) {
  // Every case runs against the same medium folder and into the same dir, and ForgetInstallation
  // resets the prefix before each one.
  testsupport::DdeRecorder progman;  // without it the group step starts a Program Manager
  const std::string medium = ScratchDir("unattended-ledger");
  BuildMedium(medium);
  const std::string dir = "c:\\e2eledger";
  const struct {
    const char* name;
    std::vector<std::string> args;
    DWORD code;
    std::vector<std::string> log_lines;
  } cases[] = {
      {"unknown switch", {"/verysilent", "/bogus"}, 2, {}},
      {"unknown software",
       {"/verysilent", "/software=PAYROLL"},
       2,
       {"bad answers: Select a Software to Install (\"PAYROLL\" is not offered; "
        "/software=STOCK, LEDGER)",
        "exit code 2"}},
      {"no user",
       {"/verysilent", "/software=ledger", "/dir=" + dir},
       2,
       {"bad answers: User Name is required"}},
      {"bad back end",
       {"/verysilent", "/software=LEDGER", "/user=Bo", "/backend=oracle"},
       2,
       {"bad answers: Back end \"oracle\""}},
      {"installed",
       {"/verysilent", "/software=LEDGER", "/user=Bo Lind", "/backend=0", "/dir=" + dir + "\\"},
       0,
       {"directory: c:\\e2eledger", "back end: Paradox", "outcome: installed", "exit code 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetInstallation(dir);
    const std::string log = LogPath("verysilent");
    std::vector<std::string> args = c.args;
    // /log is passed only where lines are checked; the unknown-switch case runs without one.
    if (!c.log_lines.empty()) args.push_back("/log=" + log);
    bool showed = true;
    EXPECT_EQ(RunWithoutWindows(medium, args, showed), c.code);
    EXPECT_FALSE(showed) << "/verysilent opened a window";
    const std::string text = c.log_lines.empty() ? "" : ReadFile(log);
    for (const std::string& line : c.log_lines)
      EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
  }
  // Only the last case installs, so after the loop the registry holds its answers. "/backend=0" is
  // logged as Paradox and stored under the value shown here.
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", "User Name").value_or(""), "Bo Lind");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", "BackEnd").value_or(""), "PDX-WIN-95");
}

TEST(Unattended, FailuresAreLoggedWithTheirCause) {
  testsupport::DdeRecorder progman;  // without it the group step starts a Program Manager
  const std::string dir = "c:\\e2eledger";
  // A further volume that is not beside the first: no prompt, a failure with its reason; the
  // same medium installs when /media names the folder that holds it.
  {
    const std::string medium = SpannedMedium();
    const std::string elsewhere = ScratchDir("unattended-disk2");
    // With setup.002 moved out of the medium folder, the verysilent run has to fail on disk 2
    // instead of asking for it.
    ASSERT_TRUE(MoveFileA((medium + "\\setup.002").c_str(), (elsewhere + "\\setup.002").c_str()));
    ForgetInstallation(dir);
    const std::string log = LogPath("volume");
    bool showed = true;
    EXPECT_EQ(
        RunWithoutWindows(
            medium, {"/verysilent", "/software=LEDGER", "/user=Bo", "/dir=" + dir, "/log=" + log},
            showed),
        1u);
    const std::string text = ReadFile(log);
    for (const char* line :
         {"disk 2 missing: ", "setup.002 not found", "failed: Disk 2 is missing (",
          "(shown as \"Registry Updation Errors !!\")",
          "outcome: failed: Registry Updation Errors !!", "exit code 1"})
      EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
    // The archive step fails first, so later stages never run even though the user sees a registry
    // message.
    EXPECT_FALSE(Has(text, "step: registry")) << "the registry stage is not reached";

    ForgetInstallation(dir);
    const std::string media_log = LogPath("media");
    // /media names the folder holding the moved volume, and the same medium then installs and logs
    // where disk 2 was found.
    EXPECT_EQ(RunWithoutWindows(medium,
                                {"/verysilent", "/software=LEDGER", "/user=Bo", "/dir=" + dir,
                                 "/media=" + elsewhere, "/log=" + media_log},
                                showed),
              0u);
    const std::string media_text = ReadFile(media_log);
    for (const std::string& line :
         {"disk 2: " + elsewhere + "\\setup.002", std::string("exit code 0")})
      EXPECT_TRUE(Has(media_text, line)) << line << "\n" << media_text;
  }
  // A temporary folder that keeps a file of its own: the last step fails with the system's code.
  {
    const std::string medium = ScratchDir("unattended-ledger-io");
    BuildMedium(medium);
    ForgetInstallation(dir);
    CreateDirectoryA("C:\\TEMP", nullptr);
    CreateDirectoryA("C:\\TEMP\\NWD", nullptr);
    // A file that setup did not put there keeps its clean-up from removing C:\TEMP\NWD, which is
    // the last step.
    WriteFile("C:\\TEMP\\NWD\\keep.txt", "not ours");
    const std::string log = LogPath("io");
    Process p(medium + "\\setup.exe",
              {"/silent", "/software=LEDGER", "/user=Bo", "/dir=" + dir, "/log=" + log}, medium);
    MsgBox box = WaitMessageBox(p.Id(), 120000);
    EXPECT_EQ(box.text, "I/O error 145.");  // /silent shows the failure as the wizard would
    Answer(box, "OK");
    ASSERT_TRUE(p.WaitExit(15000));
    EXPECT_EQ(p.ExitCode(), 1u);
    const std::string text = ReadFile(log);
    for (const char* line : {"cannot remove c:\\TEMP\\NWD: error 145",
                             "outcome: failed: I/O error 145 (error 145", "exit code 1"})
      EXPECT_TRUE(Has(text, line)) << line << "\n" << text;
    // keep.txt would otherwise make later scenarios fail the same way.
    RemoveTree("C:\\TEMP\\NWD");
  }
}

TEST(Unattended, AnswerFileSwitchesOverrideAndMessages) {
  testsupport::DdeRecorder progman;  // without it the group step starts a Program Manager
  const std::string medium = ScratchDir("unattended-answers");
  BuildMedium(medium);
  const std::string dir = "c:\\e2eledger";
  ForgetInstallation(dir);
  const std::string answers = ScratchDir("unattended-answer-file") + "\\answers.ini";
  // An ini file with one [Answers] section and CRLF line ends; it gives org, and the switch below
  // gives org again.
  WriteFile(answers,
            "[Answers]\r\nsoftware=LEDGER\r\nuser=Bo Lind\r\norg=From File\r\ndir=" + dir + "\r\n");
  bool showed = true;
  // The switch comes after the answer file on the command line, and the stored Organization shows
  // that the switch wins.
  EXPECT_EQ(
      RunWithoutWindows(medium, {"/verysilent", "/answers=" + answers, "/org=From Switch"}, showed),
      0u);
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", "User Name").value_or(""), "Bo Lind");
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", "Organization").value_or(""),
            "From Switch");

  // Without /verysilent a refusal is shown as the wizard shows its checks.
  const struct {
    std::vector<std::string> args;
    const char* box;
  } refusals[] = {
      {{"/silent", "/bogus"}, "Unknown switch /bogus."},
      {{"/silent", "/software=LEDGER"}, "User Name is required."},
      {{"/silent", "/answers=" + answers + ".missing"}, nullptr},
  };
  for (const auto& r : refusals) {
    Process p(medium + "\\setup.exe", r.args, medium);
    MsgBox box = WaitMessageBox(p.Id());
    if (r.box)
      EXPECT_EQ(box.text, r.box);
    else
      EXPECT_TRUE(Has(box.text, "Cannot read the answer file")) << box.text;
    Answer(box, "OK");
    ASSERT_TRUE(p.WaitExit(15000));
    // Each refusal, whether a bad switch, a missing answer or an unreadable file, ends with exit
    // code 2 once the box is answered.
    EXPECT_EQ(p.ExitCode(), 2u);
  }
  Process help(medium + "\\setup.exe", {"/?"}, medium);
  MsgBox box = WaitMessageBox(help.Id());
  // The help box lists the switches and the exit codes, 3010 among them.
  EXPECT_TRUE(Has(box.text, "/verysilent") && Has(box.text, "3010")) << box.text;
  Answer(box, "OK");
  ASSERT_TRUE(help.WaitExit(15000));
}

TEST(Unattended, ClosingTheSilentWindowCancels) {
  testsupport::DdeRecorder progman;  // without it the group step starts a Program Manager
  const std::string medium = SpannedMedium();
  const std::string dir = "c:\\e2eledger";
  ForgetInstallation(dir);
  const std::string log = LogPath("cancel");
  Process p(medium + "\\setup.exe",
            {"/silent", "/software=LEDGER", "/user=Bo", "/dir=" + dir, "/log=" + log}, medium);
  // This small medium installs within about 30 ms of the window showing on a quiet machine:
  // look for the window without the driver's 50 ms pause and close it at once.
  HWND window = nullptr;
  // Polls with 1 ms sleeps for up to 20 s, because the driver's usual pause could miss the whole
  // installation.
  const ULONGLONG give_up = GetTickCount64() + 20000;
  while ((window = FindWindowA("SetupSilentWindow", nullptr)) == nullptr &&
         GetTickCount64() < give_up)
    Sleep(1);
  ASSERT_NE(window, nullptr);
  // PostMessageA returns at once, so the test does not wait on the setup's window thread.
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(p.WaitExit(120000));
  // Closing the window gives exit code 3, and the log shows the program-group step was never
  // reached.
  EXPECT_EQ(p.ExitCode(), 3u);
  const std::string text = ReadFile(log);
  EXPECT_TRUE(Has(text, "outcome: cancelled")) << text;
  EXPECT_FALSE(Has(text, "step: program group")) << text;
  // A run that is cancelled can leave its temporary folder behind, which would break the next
  // scenario's "temp folder" state.
  RemoveTree("C:\\TEMP\\NWD");
}

}  // namespace
}  // namespace e2e
