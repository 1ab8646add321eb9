/*
 * Runs setup.exe without the wizard, and logs both that run and the wizard's installation.
 * RunUnattended checks the medium, then builds the install request from setup.inf and the answers.
 * It then drives the engine with a Progress that pumps the optional /silent window and turns a
 * close request into ECancelled. The TBackupFile it uses has callbacks that never wait for a
 * person. Each failure goes through Fail, which logs the outcome and exit code; success ends in
 * Restart.
 */
#include "archive/backup.h"
#include "app/unattended_run.h"

#include <windows.h>

#include <memory>
#include <optional>

#include "app/restart.h"
#include "app/silent_window.h"
#include "archive/format.h"
#include "base/text_rules.h"
#include "inf/ini_file.h"
#include "install/install_log.h"
#include "sys/ansi_case_fold.h"
#include "sys/file_ops.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "unattended/answers.h"
#include "setup_version.h"

using install::Log;
using unattended::Mode;

namespace {

// Indexed by the request's back_end_index; LogRequest logs any index outside 0 to 3 as none.
constexpr const char* kBackEndNames[] = {"Paradox", "Microsoft Access", "Interbase",
                                         "Microsoft SQL"};

// The installation stopped because the /silent window was closed.
class ECancelled : public Exception {
 public:
  ECancelled() : Exception("Cancelled") {}
};

// Decodes GetVersion: the low byte is the major version and the next byte the minor. The high word
// is the build only when the top bit is clear (NT); a set top bit marks 9x with build 0. For
// example, 0x0A280105 gives 5.1.2600 (NT).
std::string WindowsVersion() {
  const DWORD version = GetVersion();
  return std::to_string(LOBYTE(LOWORD(version))) + "." + std::to_string(HIBYTE(LOWORD(version))) +
         "." + std::to_string(version < 0x80000000u ? HIWORD(version) : 0) +
         (version & 0x80000000u ? " (9x)" : " (NT)");
}

void LogRequest(const install::InstallRequest& r) {
  Log("software: " + r.software_name + " " + r.version + " (" + r.executable + ", " + r.company +
      ")");
  Log("user: " + r.user_name);
  Log("organization: " + r.organization);
  Log("back end: " + (r.back_end_index >= 0 && r.back_end_index < 4
                          ? std::string(kBackEndNames[r.back_end_index])
                          : std::string("none")));
  Log("server: " + r.server_name);
  Log("directory: " + r.install_dir);
}

// Folds case with the system's ANSI rules, in place on the copy it received; an empty text skips
// the call and comes back as it is.
std::string SystemCase(std::string text, bool upper) {
  if (!text.empty()) {
    if (upper)
      CharUpperBuffA(text.data(), static_cast<DWORD>(text.size()));
    else
      CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  }
  return text;
}

std::string CurrentFolder() {
  // The buffer starts zeroed, so a failed GetCurrentDirectoryA yields an empty string.
  char buffer[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(sizeof buffer, buffer);
  return buffer;
}

// What the engine reports, shown on the /silent window or on nothing.
class Progress : public install::InstallProgress {
 public:
  explicit Progress(SilentWindow* window) : window_(window) {}
  void Reach(const install::Milestone& milestone) override {
    Log("progress " + std::to_string(milestone.main_bar) + " %");
    if (window_) window_->Reach(milestone);
  }
  // The engine calls this between steps. The pump lets the window see a close, and throwing
  // ECancelled unwinds InstallSoftware to RunUnattended's handler, which tells cancellation from
  // failure through Cancelled().
  void ProcessMessages() override {
    Pump();
    if (Cancelled()) throw ECancelled();
  }
  void Pump() const {
    // With no window (/verysilent) there is nothing to pump, and queued messages are left alone.
    if (!window_) return;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  bool Cancelled() const { return window_ && window_->CloseAsked(); }

 private:
  SilentWindow* window_;
};

// The archive component as the form sets it up, but it never waits for a person: a further
// volume must lie beside the first or in the /media folder, and its error box goes to the log.
void SetUpBackup(TBackupFile& backup, Progress& progress, SilentWindow* window,
                 const std::string& first_volume, const std::optional<std::string>& media) {
  backup.SetBackupMode(bmAll);
  backup.RestoreMode = rmAll;
  backup.RestoreFullPath = false;
  backup.ProcessMessages = [&progress] { progress.Pump(); };
  backup.OnProgress = [window, &progress](TBackupFile&, std::string, TPercentage percent,
                                          bool& go_on) {
    if (window) window->SetArchivePercent(percent);
    // Clearing go_on makes the restore stop, so a close during extraction ends the archive step
    // without a throw from here.
    if (progress.Cancelled()) go_on = false;
  };
  // Disk 2 becomes "002". The volume is looked for beside the first one, then, with /media, in the
  // media folder under the first volume's file name with that number. VolumeFolder is set only in
  // the media case, and cleared otherwise, so the archive builds its next volume path in the same
  // folder.
  backup.OnNeedDisk = [first_volume, media](TBackupFile& sender, uint16_t disk, bool& go_on) {
    char number[8];
    wsprintfA(number, "%03u", static_cast<unsigned>(disk));
    const std::string beside = archive::volume_path(first_volume, number);
    std::string path = beside;
    sender.VolumeFolder.clear();
    if (!sys::FileExists(beside) && media) {
      const bool separated = media->back() == '\\' || media->back() == ':';
      path = archive::volume_path(
          *media + (separated ? "" : "\\") + text::FileNamePart(first_volume), number);
      sender.VolumeFolder = *media;
    }
    if (!sys::FileExists(path)) {
      const std::string where = beside + (path == beside ? "" : " nor " + path);
      Log("disk " + std::to_string(disk) + " missing: " + where + " not found");
      // No person can insert a disk, so the throw aborts the restore and reaches InstallSoftware's
      // caller as a failure.
      throw Exception("Disk " + std::to_string(disk) + " is missing (" + where + ")");
    }
    Log("disk " + std::to_string(disk) + ": " + path);
    go_on = true;
  };
  // Every archive message, including the error a restore reports at its end, is logged and
  // answered Cancel.
  backup.MessageDialog = [](const std::string& text, archive::MessageKind,
                            archive::MessageButtons) {
    Log("archive: " + text);
    return archive::MessageResult::Cancel;
  };
}

// Only the bad-command-line code is logged as bad answers; every other code is logged as failed.
// Only /verysilent suppresses the error box.
int Fail(const unattended::Options& options, int code, const std::exception& e) {
  Log("outcome: " +
      std::string(code == unattended::kExitBadCommandLine ? "bad answers: " : "failed: ") +
      install::Describe(e));
  Log("exit code " + std::to_string(code));
  if (options.mode != Mode::VerySilent) ui::Application().ShowException(e);
  return code;
}

// Ask puts the question, and Yes restarts without one; any other policy does not restart. The exit
// code is the installed one either way.
int Restart(unattended::RestartPolicy policy) {
  using unattended::RestartPolicy;
  bool restart = policy == RestartPolicy::Yes;
  if (policy == RestartPolicy::Ask)
    restart = ui::MessageDlgPos("Close all Open Programs to Restart Computer .. Restart ?",
                                ui::TMsgDlgType::mtConfirmation, ui::mbOK | ui::mbCancel, 280,
                                300) == ui::mrOK;
  Log(restart ? "restart requested" : "no restart");
  Log("exit code 0");
  if (restart) RestartWindows();
  return unattended::kExitInstalled;
}

}  // namespace

void LogStart(const std::string& command_line, const std::string& source_folder) {
  // SETUP_VERSION is joined with the neighbouring literals at compile time, so it has to expand to
  // a string literal.
  Log("setup.exe " SETUP_VERSION " started: " + ui::Application().ExeName());
  // No switch carries a secret: the server name and user data are not secret here.
  Log("command line: " + command_line);
  Log("medium folder: " + source_folder);
  Log("Windows version: " + WindowsVersion());
}

void LoggedInstall(const install::InstallRequest& request, install::InstallProgress& progress,
                   const install::InstallServices& services) {
  LogRequest(request);
  try {
    install::InstallSoftware(request, progress, services);
  } catch (const std::exception& e) {
    Log("outcome: failed: " + install::Describe(e));
    // The failure is logged here and rethrown, so the wizard still handles it itself.
    throw;
  }
  Log("outcome: installed");
}

int RunUnattended(const unattended::Options& options, const std::string& source_folder) {
  install::InstallRequest request;
  try {
    // Both files must exist before any answers are read; their absence is a failure, not a bad
    // command line.
    for (const char* name : {"setup.inf", "setup.cab"})
      if (!sys::FileExists(source_folder + name))
        throw ECustomError(std::string(name) + " is missing in " + source_folder);
  } catch (const Exception& e) {
    return Fail(options, unattended::kExitFailed, e);
  }
  try {
    const CaseFold& fold = sys::AnsiCaseFold();
    unattended::Answers answers = options.answers;
    // When an answers file is named, its answers are merged with those given on the command line.
    if (options.answers_file)
      answers = unattended::Merge(unattended::LoadAnswerFile(*options.answers_file, fold), answers);
    // An unreadable setup.inf becomes an empty IniFile here rather than an error.
    IniFile inf = IniFile::Load(source_folder + "setup.inf", nullptr, fold).value_or(IniFile());
    unattended::TextCase system_case{[](std::string s) { return SystemCase(std::move(s), true); },
                                     [](std::string s) { return SystemCase(std::move(s), false); }};
    request =
        unattended::Resolve(inf, answers, source_folder, CurrentFolder(), system_case).request;
  } catch (const Exception& e) {
    // Any Exception from loading the answers file or resolving the request is reported as a bad
    // command line.
    return Fail(options, unattended::kExitBadCommandLine, e);
  }
  LogRequest(request);

  std::unique_ptr<SilentWindow> window;
  // Only /silent gets a window; /verysilent runs with a null window, which Progress and the backup
  // callbacks check for.
  if (options.mode == Mode::Silent)
    window =
        std::make_unique<SilentWindow>(text::Trim(request.software_name + " " + request.version));
  Progress progress(window.get());
  progress.Reach(install::kStarted);
  TBackupFile backup;
  SetUpBackup(backup, progress, window.get(), source_folder + "setup.cab", options.media);
  try {
    install::InstallSoftware(request, progress, install::RealServices(backup));
  } catch (const std::exception& e) {
    // Cancellation is judged by the progress, not by the exception type, so any failure raised
    // after a close (e.g. an interrupted restore) also counts as cancelled.
    if (progress.Cancelled()) {
      Log("outcome: cancelled");
      Log("exit code 3");
      return unattended::kExitCancelled;
    }
    return Fail(options, unattended::kExitFailed, e);
  }
  progress.Reach(install::kInstalled);
  Log("outcome: installed");
  // The progress window is destroyed before Restart may put its question.
  window.reset();
  return Restart(options.EffectiveRestart());
}
