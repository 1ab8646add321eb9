// "&Install": check the answers, confirm the directory, run the installation, then offer
// to restart Windows and end.
#include <string>

#include "app/main_form.h"
#include "base/exception.h"
#include "sys/file_ops.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace {

// Marks the running installation; cleared however InstallSoftware returns.
class InstallingFlag {
 public:
  explicit InstallingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~InstallingFlag() { flag_ = false; }
  InstallingFlag(const InstallingFlag&) = delete;
  InstallingFlag& operator=(const InstallingFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void TForm1::InstallSoftware() { Installer(Request(), *this, Services()); }

void TForm1::InstallBtnClick() {
  // "&Cancel" answered No lets the user reach page 2 again while an installation runs.
  if (installing_) return;
  std::string path = InstDirPath.Text();
  while (!path.empty() && path.back() == '\\') path.pop_back();
  if (path != InstDirPath.Text()) InstDirPath.SetText(path);
  if (UName.Text().empty()) throw ECustomError("User Name is required");
  path = InstDirPath.Text();
  if (path.empty()) throw ECustomError("Installation Path is required");
  std::string question = sys::DirectoryExists(path)
                             ? "Directory " + path + " already exists! Overwrite it ?"
                             : "Create " + path + " ?";
  if (ui::MessageDlg(question, ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo) == ui::mrNo)
    return;

  MLSetupBook.SetPageIndex(3);
  PrevBtn.SetEnabled(false);
  NextBtn.SetEnabled(false);
  InstallBtn.SetEnabled(false);
  {
    InstallingFlag running(installing_);
    InstallSoftware();
  }

  Reach(install::kInstalled);
  MainProg.SetCaption(std::to_string(MainBar.Position()) + " %");
  ui::Application().ProcessMessages();
  int answer =
      ui::MessageDlgPos("Close all Open Programs to Restart Computer .. Restart ?",
                        ui::TMsgDlgType::mtConfirmation, ui::mbOK | ui::mbCancel, 280, 300);
  if (answer == ui::mrOK && Restart) Restart();
  ui::Application().Terminate();
}
