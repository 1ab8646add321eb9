// What the installation sequence reads from and shows on the form, and the progress
// handler of BackupFile1.
#include <string>

#include "app/main_form.h"
#include "app/unit_strings.h"
#include "ui/application.h"

// While the installation runs it reads the answers taken at its start (see Answers).
std::string TForm1::InstallDir() { return installing_ ? answers_.install_dir : InstDirPath.Text(); }
std::string TForm1::SourceFolder() { return SourceFolderPath(); }
std::string TForm1::SoftwareName() { return installing_ ? answers_.software : HLabel1.Caption(); }
std::string TForm1::VersionText() { return installing_ ? answers_.version : VLabel1.Caption(); }
std::string TForm1::SelExecutable() {
  return installing_ ? answers_.executable : main_unit::SelExecutable;
}
std::string TForm1::SelCompany() { return installing_ ? answers_.company : main_unit::SelCompany; }
std::string TForm1::UserName() { return installing_ ? answers_.user : UName.Text(); }
std::string TForm1::Organization() { return installing_ ? answers_.organization : UOrg.Text(); }
int TForm1::BackEndIndex() { return installing_ ? answers_.back_end : BackEnd.ItemIndex(); }
std::string TForm1::ServerNameText() { return installing_ ? answers_.server : ServerName.Text(); }
std::vector<std::string> TForm1::RegLines() { return installing_ ? answers_.reg_lines : RegMemo.Lines(); }
std::vector<std::string> TForm1::FileLines() {
  return installing_ ? answers_.file_lines : FilesMemo.Lines();
}

void TForm1::TakeAnswers() {
  answers_ = {InstDirPath.Text(),       HLabel1.Caption(),      VLabel1.Caption(),
              main_unit::SelExecutable, main_unit::SelCompany,  UName.Text(),
              UOrg.Text(),              ServerName.Text(),      BackEnd.ItemIndex(),
              RegMemo.Lines(),          FilesMemo.Lines()};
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
