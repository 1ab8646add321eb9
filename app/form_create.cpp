// FormCreate: scale to the screen, check the medium, list the softwares.
#include "app/main_form.h"
#include "app/scaling.h"
#include "base/text_rules.h"
#include "inf/ini_file.h"
#include "sys/ansi_case_fold.h"
#include "sys/file_ops.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace {

// A missing file ends the program; the handler still runs on.
bool Require(const std::string& path, const std::string& message) {
  if (sys::FileExists(path)) return true;
  ui::MessageDlg(message, ui::TMsgDlgType::mtError, ui::mbOK);
  ui::Application().Terminate();
  return false;
}

}  // namespace

std::string TForm1::SourceFolderPath() const {
  return text::FolderPart(ui::Application().ExeName());
}

void TForm1::FormCreate() {
  // For example, an 800-pixel screen gives 100 and no scaling, while 1280 gives 159, so
  // ScaleBy(159, 100) enlarges the whole layout.
  int m = ScaleFactorForWidth(ui::Application().ScreenWidth());
  if (m != 100) ScaleBy(m, 100);
  HLabel1.SetCaption("Select a Software to Install ...");
  // HLabel2 is the black shadow drawn behind HLabel1, so it always carries the same caption.
  HLabel2.SetCaption(HLabel1.Caption());
  VLabel1.SetCaption("");
  VLabel2.SetCaption("");

  bool starting = true;
  std::string folder = SourceFolderPath();
  if (!Require(folder + "setup.inf",
               "Installer cannot find the Setup Information File .... Terminating !!"))
    starting = false;
  // Both files are checked even when the first is missing, so the user may see two error boxes
  // before the program ends.
  if (!Require(folder + "setup.cab", "Installer cannot find the Cabinet File .... Terminating !!"))
    starting = false;

  if (starting) {
    // A setup.inf that fails to load falls back to a default IniFile, and the software list is
    // filled from that.
    IniFile ini =
        IniFile::Load(folder + "setup.inf", nullptr, sys::AnsiCaseFold()).value_or(IniFile());
    SIGroup.SetItems(ini.ReadSectionValues("Softwares"));
    if (SIGroup.Items().size() == 1) SIGroup.SetItemIndex(0);  // chosen before the window shows
  }
  // Panel1 is hidden by LayOutPanel1, so the pages and buttons appear only when both files were
  // found.
  if (starting) {
    MLSetupBook.SetPageIndex(0);
    Panel1.SetVisible(true);
  }
  UpdateScrollBars();
}
