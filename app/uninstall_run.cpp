/*
 * Removes an installation recorded in the program's own folder, and arranges for the running
 * uninstaller to be deleted afterwards when it stands in the way. RunUninstall reads the record,
 * asks in wizard mode, and runs RemoveInstallation with a Progress that feeds an optional
 * UninstallWindow. It maps the Outcome to an exit code and, in wizard mode, a closing message.
 * When the uninstaller itself lives in the folder that was left, StartCleanup launches a temporary
 * copy with /cleanup, and RunCleanup is what that copy runs.
 */
#include "app/uninstall_run.h"

#include <windows.h>

#include <memory>

#include "app/uninstall_window.h"
#include "install/install_log.h"
#include "sys/file_ops.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "uninstall/remover.h"

using install::Log;
using unattended::Mode;

namespace {

class Progress : public uninstall::RemovalProgress {
 public:
  explicit Progress(UninstallWindow* window) : window_(window) {}
  void Step(std::size_t done, std::size_t total) override {
    if (!window_) return;
    // For example, 3 of 12 shows 25; an empty record shows 100 rather than dividing by zero.
    // Pumping here keeps the window painted while the removal holds the thread.
    window_->SetPercent(total == 0 ? 100 : static_cast<int>(done * 100 / total));
    window_->Pump();
  }

 private:
  UninstallWindow* window_;
};

std::string RunningProgram() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // The returned length, not the buffer's zeros, bounds the string.
  return std::string(path, length);
}

// Up to ten lines of a list, then how many more.
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  // Thirteen items give ten lines followed by "... and 3 more".
  for (std::size_t i = 0; i < items.size() && i < 10; ++i) out += "\n" + items[i];
  if (items.size() > 10) out += "\n... and " + std::to_string(items.size() - 10) + " more";
  return out;
}

std::string ClosingText(const uninstall::Outcome& outcome, const std::string& title) {
  std::string text = outcome.faults.empty() ? title + " was removed from your computer."
                                            : title + " was removed, but not completely.";
  if (!outcome.kept.empty())
    text += "\n\nThese files were changed since the installation and were left in place:" +
            Listed(outcome.kept);
  if (!outcome.faults.empty())
    text += "\n\nThese items could not be removed:" + Listed(outcome.faults);
  if (outcome.restart_needed) text += "\n\nRestart Windows to complete the removal.";
  return text;
}

int ExitCode(const uninstall::Outcome& outcome) {
  // Faults outrank a pending restart.
  if (!outcome.faults.empty()) return unattended::kExitFailed;
  return outcome.restart_needed ? unattended::kExitRestartNeeded : unattended::kExitInstalled;
}

// The running uninstaller cannot delete itself: a copy in the temporary folder does it once
// this program has ended, and is itself deleted at the next start of Windows.
void StartCleanup(const std::string& install_dir) {
  char temp[MAX_PATH + 1] = {};
  if (GetTempPathA(MAX_PATH, temp) == 0) return;
  // The process id gives each run's copy its own name.
  const std::string copy =
      std::string(temp) + "setup-uninstall-" + std::to_string(GetCurrentProcessId()) + ".exe";
  if (!sys::CopyFileTo(RunningProgram(), copy, false))
    return Log("cannot copy the uninstaller to " + copy + ": " +
               install::SystemError(GetLastError()));
  // The folder is quoted inside the switch, so a path with spaces stays one argument.
  std::string command = "\"" + copy + "\" \"/cleanup=" + install_dir + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The copy gets the temporary folder as its working directory, so it does not hold the install
  // folder as its current directory.
  if (!CreateProcessA(copy.c_str(), command.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | DETACHED_PROCESS, nullptr, temp, &startup, &process))
    return Log("cannot start " + copy + ": " + install::SystemError(GetLastError()));
  // The copy is not waited for, so its handles are released at once.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  Log("the uninstaller (and " + install_dir + " when empty) goes once this program has ended");
}

int Refuse(const unattended::Options& options, int code, const std::string& text) {
  Log("outcome: " + text);
  Log("exit code " + std::to_string(code));
  if (options.mode != Mode::VerySilent) ui::Application().ShowException(Exception(text));
  return code;
}

}  // namespace

int RunUninstall(const unattended::Options& options, const std::string& program_folder) {
  const std::string dir = program_folder.substr(0, program_folder.size() - 1);
  const std::optional<uninstall::Record> record = uninstall::ReadRecordOf(dir);
  if (!record)
    return Refuse(options, unattended::kExitFailed,
                  "No uninstall record in " + dir + " (" + uninstall::kRecordFileName + ")");
  // A record without product data is titled by its folder.
  const std::string title = record->product ? record->product->name : dir;
  Log("uninstall: " + title + " from " + dir);
  if (options.mode == Mode::Wizard &&
      ui::MessageDlg("Remove " + title + " and all of its components?",
                     ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo) != ui::mrYes) {
    Log("outcome: not removed (declined)");
    Log("exit code 3");
    return unattended::kExitCancelled;
  }

  std::unique_ptr<UninstallWindow> window;
  // Wizard and /silent both show the window; only /verysilent removes without it.
  if (options.mode != Mode::VerySilent) window = std::make_unique<UninstallWindow>(title);
  Progress progress(window.get());
  const uninstall::Outcome outcome =
      uninstall::RemoveInstallation(dir, *record, uninstall::MachinePlaces(dir), progress);
  window.reset();

  const std::string self = RunningProgram();
  // The copy is started only when the folder survived and this program is the uninstaller stored
  // in it.
  if (outcome.folder_left &&
      uninstall::SamePath(self, dir + "\\" + uninstall::kUninstallerFileName))
    StartCleanup(dir);
  const int code = ExitCode(outcome);
  Log("outcome: " + std::string(outcome.faults.empty() ? "removed" : "removed in part") +
      (outcome.kept.empty() ? ""
                            : ", " + std::to_string(outcome.kept.size()) + " changed files kept") +
      (outcome.restart_needed ? ", a restart completes it" : ""));
  Log("exit code " + std::to_string(code));
  if (options.mode == Mode::Wizard)
    ui::MessageDlg(
        ClosingText(outcome, title),
        outcome.faults.empty() ? ui::TMsgDlgType::mtInformation : ui::TMsgDlgType::mtWarning,
        ui::mbOK);
  return code;
}

int RunCleanup(const std::string& folder) {
  // Only an uninstalled folder: its record is gone; only our file and the folder when empty.
  uninstall::Entry probe;
  probe.kind = uninstall::Kind::Folder;
  probe.path = folder;
  uninstall::Places places;
  places.install_dir = folder;
  // Refuses with the bad-command-line code when Judge returns anything for the folder, or when its
  // record file still exists.
  if (!uninstall::Judge(probe, places).empty() ||
      sys::FileExists(folder + "\\" + uninstall::kRecordFileName))
    return unattended::kExitBadCommandLine;
  const std::string uninstaller = folder + "\\" + uninstall::kUninstallerFileName;
  // The uninstaller ends right after starting this copy; a minute covers a slow machine.
  for (int attempt = 0; attempt < 600 && sys::FileExists(uninstaller); ++attempt) {
    if (!sys::RemoveFile(uninstaller)) Sleep(100);
  }
  sys::RemoveFolder(folder);
  // A running program cannot delete itself, so Windows is asked to delete this copy at its next
  // start.
  MoveFileExA(RunningProgram().c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  // Success means the folder is gone; a folder that still holds other files counts as failure.
  return sys::DirectoryExists(folder) ? unattended::kExitFailed : unattended::kExitInstalled;
}
