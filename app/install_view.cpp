// What the installation takes from the form, and what it shows there: the request and services
// handed to the engine, the milestones of the "Final Setup" page and BackupFile1's progress.
#include <string>

#include "app/main_form.h"
#include "app/unit_strings.h"
#include "ui/application.h"

// "&Cancel" answered No lets the user walk the pages while the installation runs; the engine
// reads this value, taken once at the start, so what is changed there does not reach it.
install::InstallRequest TForm1::Request() const {
  return {.install_dir = InstDirPath.Text(),
          .source_folder = SourceFolderPath(),
          .software_key = software_key_,
          .software_name = HLabel1.Caption(),
          .version = VLabel1.Caption(),
          .executable = main_unit::SelExecutable,
          .company = main_unit::SelCompany,
          .user_name = UName.Text(),
          .organization = UOrg.Text(),
          .back_end_index = BackEnd.ItemIndex(),
          .server_name = ServerName.Text(),
          .registry_lines = RegMemo.Lines(),
          .file_lines = FilesMemo.Lines(),
          .uninstall = uninstall_};
}

install::InstallServices TForm1::Services() {
  return {BackupFile1,
          [this](const std::string& folder) {
            FontListBox.SetDirectory(folder);
            return FontListBox.Items();
          },
          install::RealSystemFolders()};
}

void TForm1::Reach(const install::Milestone& milestone) {
  if (milestone.task) {
    ui::TCheckBox* boxes[] = {&Task1, &Task2, &Task3, &Task4};
    ui::TCheckBox* box = boxes[static_cast<int>(*milestone.task) - 1];
    box->SetChecked(true);
    box->SetVisible(true);
  }
  MainBar.SetPosition(milestone.main_bar);
}

void TForm1::ProcessMessages() { ui::Application().ProcessMessages(); }

void TForm1::BackupFile1Progress(TBackupFile&, std::string, TPercentage Percent, bool&) {
  InstProg.SetPosition(Percent);
  Progress.SetCaption(std::to_string(Percent) + " %");
  MainProg.SetCaption(std::to_string(MainBar.Position()) + " %");
}
