// What the installation sequence reads from and shows on the form, and the progress
// handler of BackupFile1.
#include <string>

#include "app/main_form.h"
#include "app/unit_strings.h"
#include "ui/application.h"

std::string TForm1::InstallDir() { return CurrentAnswers().install_dir; }
std::string TForm1::SourceFolder() { return SourceFolderPath(); }
std::string TForm1::SoftwareName() { return CurrentAnswers().software; }
std::string TForm1::VersionText() { return CurrentAnswers().version; }
std::string TForm1::SelExecutable() { return CurrentAnswers().executable; }
std::string TForm1::SelCompany() { return CurrentAnswers().company; }
std::string TForm1::UserName() { return CurrentAnswers().user; }
std::string TForm1::Organization() { return CurrentAnswers().organization; }
int TForm1::BackEndIndex() { return CurrentAnswers().back_end; }
std::string TForm1::ServerNameText() { return CurrentAnswers().server; }
std::vector<std::string> TForm1::RegLines() { return CurrentAnswers().reg_lines; }
std::vector<std::string> TForm1::FileLines() { return CurrentAnswers().file_lines; }

void TForm1::TakeAnswers() {
  answers_ = {.install_dir = InstDirPath.Text(),
              .software = HLabel1.Caption(),
              .version = VLabel1.Caption(),
              .executable = main_unit::SelExecutable,
              .company = main_unit::SelCompany,
              .user = UName.Text(),
              .organization = UOrg.Text(),
              .server = ServerName.Text(),
              .back_end = BackEnd.ItemIndex(),
              .reg_lines = RegMemo.Lines(),
              .file_lines = FilesMemo.Lines()};
}

const TForm1::Answers& TForm1::CurrentAnswers() {
  if (!installing_) TakeAnswers();
  return answers_;
}

void TForm1::SetMainBar(int position) { MainBar.SetPosition(position); }
void TForm1::ProcessMessages() { ui::Application().ProcessMessages(); }
TBackupFile& TForm1::BackupFile() { return BackupFile1; }

void TForm1::MarkTask(int task) {
  ui::TCheckBox* boxes[] = {&Task1, &Task2, &Task3, &Task4};
  if (task < 1 || task > 4) return;
  boxes[task - 1]->SetChecked(true);
  boxes[task - 1]->SetVisible(true);
}

std::vector<std::string> TForm1::FontFiles(const std::string& folder) {
  FontListBox.SetDirectory(folder);
  return FontListBox.Items();
}

void TForm1::BackupFile1Progress(TBackupFile&, std::string, TPercentage Percent, bool&) {
  InstProg.SetPosition(Percent);
  Progress.SetCaption(std::to_string(Percent) + " %");
  MainProg.SetCaption(std::to_string(MainBar.Position()) + " %");
}
