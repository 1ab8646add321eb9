// What the installation sequence reads from and shows on the form, and the progress
// handler of BackupFile1.
#include <string>

#include "app/main_form.h"
#include "app/unit_strings.h"
#include "ui/application.h"

std::string TForm1::InstallDir() { return InstDirPath.Text(); }
std::string TForm1::SourceFolder() { return SourceFolderPath(); }
std::string TForm1::SoftwareName() { return HLabel1.Caption(); }
std::string TForm1::VersionText() { return VLabel1.Caption(); }
std::string TForm1::SelExecutable() { return main_unit::SelExecutable; }
std::string TForm1::SelCompany() { return main_unit::SelCompany; }
std::string TForm1::UserName() { return UName.Text(); }
std::string TForm1::Organization() { return UOrg.Text(); }
int TForm1::BackEndIndex() { return BackEnd.ItemIndex(); }
std::string TForm1::ServerNameText() { return ServerName.Text(); }
std::vector<std::string> TForm1::RegLines() { return RegMemo.Lines(); }
std::vector<std::string> TForm1::FileLines() { return FilesMemo.Lines(); }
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
