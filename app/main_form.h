// TForm1: the wizard window. Its layout, the creation handler and the wizard's handlers; it
// hands the installation its request and services and shows its progress.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archive/backup.h"
#include "install/install_software.h"
#include "ui/bevel.h"
#include "ui/check_box.h"
#include "ui/directory_list_box.h"
#include "ui/drive_combo_box.h"
#include "ui/edit.h"
#include "ui/file_list_box.h"
#include "ui/form.h"
#include "ui/fountain_fill.h"
#include "ui/label.h"
#include "ui/memo.h"
#include "ui/notebook.h"
#include "ui/panel.h"
#include "ui/progress_bar.h"
#include "ui/radio_group.h"
#include "ui/speed_button.h"

class TForm1 : public ui::TForm, public install::InstallProgress {
 public:
  // Builds the layout, then runs FormCreate; an exception leaving it is shown by the
  // application's display and the form is created all the same.
  TForm1();

  // Handlers.
  void FormCreate();
  void SIGroupClick();
  void DirListBoxChange();
  void PrevBtnClick();
  void NextBtnClick();
  void InstallBtnClick();
  void CancelBtnClick();
  void MLSetupBookPageChanged();
  void CompLabelDblClick();
  void BackupFile1Progress(TBackupFile& Sender, std::string Filename, TPercentage Percent,
                           bool& Continue);
  void InstallSoftware();

  // The installer's folder with its trailing "\".
  std::string SourceFolderPath() const;

  // The installation as the form starts it: the answers as they stand now, and the services
  // (BackupFile1, the font list box FontListBox, the real system folders).
  install::InstallRequest Request() const;
  install::InstallServices Services();

  // Seams: the installation sequence and the restart of Windows (tests put recorders here).
  std::function<void(const install::InstallRequest&, install::InstallProgress&,
                     const install::InstallServices&)>
      Installer;
  std::function<void()> Restart;

  // InstallProgress: the task check boxes and MainBar of the "Final Setup" page.
  void Reach(const install::Milestone& milestone) override;
  void ProcessMessages() override;

  // Components, in drawing order from the back.
  ui::TFountainFill FountainFill1{this, 100};
  ui::TLabel HLabel2{this, 101};
  ui::TLabel HLabel1{this, 102};
  ui::TLabel VLabel2{this, 103};
  ui::TLabel VLabel1{this, 104};
  ui::TLabel CompLabel{this, 105};
  ui::TPanel Panel1{this, 110};
  ui::TNotebook MLSetupBook{
      &Panel1, 120, {"Welcome", "User Information", "Installation Information", "Final Setup"}};
  ui::TBevel Bevel5{&Panel1, 111};
  ui::TSpeedButton PrevBtn{&Panel1, 112};
  ui::TSpeedButton NextBtn{&Panel1, 113};
  ui::TSpeedButton InstallBtn{&Panel1, 114};
  ui::TSpeedButton CancelBtn{&Panel1, 115};
  // Page 0.
  ui::TLabel Label7{&MLSetupBook.Page(0), 200};
  ui::TBevel Bevel3{&MLSetupBook.Page(0), 201};
  ui::TRadioGroup SIGroup{&MLSetupBook.Page(0), 210};
  ui::TLabel Label9{&MLSetupBook.Page(0), 202};
  ui::TLabel Label10{&MLSetupBook.Page(0), 203};
  ui::TLabel Label15{&MLSetupBook.Page(0), 204};
  ui::TLabel Label12{&MLSetupBook.Page(0), 205};
  ui::TLabel Label13{&MLSetupBook.Page(0), 206};
  ui::TLabel Label11{&MLSetupBook.Page(0), 207};
  ui::TLabel Label14{&MLSetupBook.Page(0), 208};
  // Page 1, in tab order.
  ui::TLabel Label4{&MLSetupBook.Page(1), 300};
  ui::TBevel Bevel1{&MLSetupBook.Page(1), 301};
  ui::TLabel Label1{&MLSetupBook.Page(1), 302};
  ui::TEdit UName{&MLSetupBook.Page(1), 303};
  ui::TLabel Label2{&MLSetupBook.Page(1), 304};
  ui::TEdit UOrg{&MLSetupBook.Page(1), 305};
  ui::TLabel Label22{&MLSetupBook.Page(1), 306};
  ui::TRadioGroup BackEnd{&MLSetupBook.Page(1), 310};
  ui::TLabel Label23{&MLSetupBook.Page(1), 307};
  ui::TEdit ServerName{&MLSetupBook.Page(1), 308, ui::TEditCharCase::ecUpperCase};
  // Page 2, in tab order.
  ui::TLabel Label5{&MLSetupBook.Page(2), 400};
  ui::TBevel Bevel2{&MLSetupBook.Page(2), 401};
  ui::TLabel Label6{&MLSetupBook.Page(2), 402};
  ui::TEdit InstDirPath{&MLSetupBook.Page(2), 403, ui::TEditCharCase::ecLowerCase};
  ui::TDirectoryListBox DirListBox{&MLSetupBook.Page(2), 404};
  ui::TDriveComboBox DriveBox{&MLSetupBook.Page(2), 405};
  // Page 3.
  ui::TLabel Label8{&MLSetupBook.Page(3), 500};
  ui::TBevel Bevel4{&MLSetupBook.Page(3), 501};
  ui::TCheckBox Task1{&MLSetupBook.Page(3), 502};
  ui::TCheckBox Task2{&MLSetupBook.Page(3), 503};
  ui::TCheckBox Task3{&MLSetupBook.Page(3), 504};
  ui::TCheckBox Task4{&MLSetupBook.Page(3), 505};
  ui::TLabel Label20{&MLSetupBook.Page(3), 506};
  ui::TProgressBar MainBar{&MLSetupBook.Page(3), 507};
  ui::TLabel MainProg{&MLSetupBook.Page(3), 508};
  ui::TLabel Label21{&MLSetupBook.Page(3), 509};
  ui::TProgressBar InstProg{&MLSetupBook.Page(3), 510};
  ui::TLabel Progress{&MLSetupBook.Page(3), 511};
  // The hidden work lists.
  ui::TPanel Panel2{this, 600};
  ui::TMemo RegMemo{&Panel2, 601};
  ui::TFileListBox FontListBox{&Panel2, 602};
  ui::TMemo FilesMemo{&Panel2, 603};

  TBackupFile BackupFile1;

 private:
  // Of the chosen software, for the uninstaller: its key and its "Uninstall" option.
  std::string software_key_;
  bool uninstall_ = false;

  void LayOutBackground();
  void LayOutPanel1();
  void LayOutWelcomePage();
  void LayOutUserPage();
  void LayOutDirectoryPage();
  void LayOutFinalPage();
  void LayOutWorkLists();
  void SetUpBackupFile();
  void BindHandlers();

  bool installing_ = false;  // InstallSoftware has not yet returned
};
