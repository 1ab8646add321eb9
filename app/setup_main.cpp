// The program body: the switches, COM and the DDE instance for the shell entries, the log, then
// either the application with the one form and its message loop, or the run without the wizard.
#include <windows.h>

#include <algorithm>
#include <cctype>

#include "app/main_form.h"
#include "app/restart.h"
#include "app/unattended_run.h"
#include "app/uninstall_run.h"
#include "app/unit_strings.h"
#include "base/text_rules.h"
#include "install/install_log.h"
#include "sys/com_apartment.h"
#include "sys/dde_client.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "unattended/command_line.h"

namespace {

// A refused command line still honours a /verysilent on it: no box then.
bool AsksForNoWindow(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text.find("verysilent") != std::string::npos;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
  const std::string command_line = arguments ? arguments : "";
  unattended::Options options;
  try {
    options = unattended::ParseCommandLine(command_line);
  } catch (const unattended::EBadCommandLine& e) {
    if (!AsksForNoWindow(command_line)) ui::Application().ShowException(e);
    return unattended::kExitBadCommandLine;
  }
  if (options.cleanup) return RunCleanup(*options.cleanup);
  if (options.help) {
    ui::MessageDlg(unattended::HelpText(), ui::TMsgDlgType::mtInformation, ui::mbOK);
    return unattended::kExitInstalled;
  }

  sys::ComApartment com;  // ended after everything else
  sys::DdeInstance dde;   // the one client instance the program group step talks through
  install::LogFile log;
  if (options.log) {
    if (unsigned long code = log.Open(*options.log); code != 0) {
      if (options.mode != unattended::Mode::VerySilent)
        ui::Application().ShowException(
            Exception("Cannot create the log " + *options.log + ": " + install::SystemError(code)));
      return unattended::kExitBadCommandLine;
    }
  }
  const std::string source_folder = text::FolderPart(ui::Application().ExeName());
  if (options.any) LogStart(command_line, source_folder);
  if (options.uninstall) return RunUninstall(options, source_folder);
  if (options.mode != unattended::Mode::Wizard) return RunUnattended(options, source_folder);

  {
    TForm1 form;
    form.Restart = RestartWindows;
    if (install::LogOpen()) form.Installer = LoggedInstall;
    ui::Application().Run(form);
  }
  main_unit::ClearUnitStrings();
  if (options.any) install::Log("wizard ended");
  return 0;
}
