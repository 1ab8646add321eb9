// The layout of the main form as designed for a screen 800 pixels wide (FormCreate scales it).
#include "app/main_form.h"
#include "install/uninstall_entry.h"

#include "sys/file_list.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace {

// Every title label on the form uses this typeface; only size, slant and colour differ.
ui::TFont TitleFont(int height, bool italic, ui::TColor color) {
  return {"Times New Roman", height, italic, color};
}

// Labels laid out with an empty caption are filled later by FormCreate or SIGroupClick.
void PlaceLabel(ui::TLabel& label, int left, int top, int width, int height,
                const std::string& caption) {
  label.SetBounds(left, top, width, height);
  label.SetCaption(caption);
}

// Every page opens with its title in 24 px Times New Roman and a line under it.
void PlacePageTitle(ui::TLabel& title, ui::TBevel& line, int width, const std::string& caption,
                    ui::TColor color) {
  title.SetFont(TitleFont(24, false, color));
  PlaceLabel(title, 8, 8, width, 27, caption);
  // The rule under each title is 401 pixels wide on every page, whatever the title's own width.
  line.SetBounds(8, 40, 401, 2);
}

// Only Task1 is placed shown and checked; the other tasks appear when the installation's
// milestones reach them through Reach.
void PlaceTask(ui::TCheckBox& task, int top, int width, const std::string& caption, bool shown) {
  task.SetBounds(24, top, width, 17);
  task.SetText(caption);
  task.SetChecked(shown);
  task.SetVisible(shown);
  task.SetEnabled(false);  // progress display only
}

}  // namespace

// All layout steps run before FormCreate, which captions the labels, reads setup.inf and scales
// what is laid out here.
TForm1::TForm1() : ui::TForm("TForm1", "Installation Setup") {
  SetBounds(-4, -4, 808, 608);
  LayOutBackground();
  LayOutPanel1();
  LayOutWelcomePage();
  LayOutUserPage();
  LayOutDirectoryPage();
  LayOutFinalPage();
  LayOutWorkLists();
  SetUpBackupFile();
  BindHandlers();
  // The engine's own sequence is the default; WinMain may replace it with LoggedInstall after
  // construction, and tests with recorders.
  Installer = install::InstallSoftware;
  try {
    FormCreate();
  } catch (const std::exception& e) {
    ui::Application().ShowException(e);
  }
}

void TForm1::LayOutBackground() {
  FountainFill1.SetBounds(0, 0, 800, 581);
  // alClient stretches the gradient over the client area; these colours hold until a software's
  // FromColor and ToColor replace them.
  FountainFill1.SetAlign(ui::TAlign::alClient);
  FountainFill1.SetFromColor(ui::clBlue);
  FountainFill1.SetToColor(ui::clBlack);
  FountainFill1.SetSteps(100);
  // HLabel2 sits 2 pixels up and left of HLabel1 and is drawn first, so the white HLabel1 over it
  // shows a black shadow.
  HLabel2.SetFont(TitleFont(37, true, ui::clBlack));
  PlaceLabel(HLabel2, 7, 7, 451, 43, "");
  HLabel1.SetFont(TitleFont(37, true, ui::clWhite));
  PlaceLabel(HLabel1, 9, 9, 451, 43, "");
  // Right-justifying both keeps the shadow pair aligned at the right edge, whatever the length of
  // the version text.
  for (ui::TLabel* label : {&VLabel2, &VLabel1})
    label->SetAlignment(ui::TAlignment::taRightJustify);
  VLabel2.SetFont(TitleFont(21, false, ui::clBlack));
  PlaceLabel(VLabel2, 688, 56, 98, 23, "");
  VLabel1.SetFont(TitleFont(21, false, ui::clWhite));
  PlaceLabel(VLabel1, 690, 56, 98, 23, "");
  // The maker's label: a double click writes the template sample.inf.
  ui::TFont maker = Font();
  maker.color = ui::clWhite;
  CompLabel.SetFont(maker);
  CompLabel.SetAlignment(ui::TAlignment::taRightJustify);
  PlaceLabel(CompLabel, 700, 562, 85, 13, install::kMakerName);
}

void TForm1::LayOutPanel1() {
  // The notebook above the Bevel5 line and the button row below it share this 433 by 265 area.
  Panel1.SetBounds(352, 288, 433, 265);
  Panel1.SetColor(ui::clSilver);
  Panel1.SetVisible(false);  // FormCreate shows it
  MLSetupBook.SetBounds(8, 8, 417, 217);
  Bevel5.SetBounds(8, 226, 417, 2);
  // Prev, Next and Install start disabled; SIGroupClick enables Next once the chosen software has
  // a non-blank name.
  struct {
    ui::TSpeedButton& button;
    int left;
    const char* caption;
    bool enabled;
  } buttons[] = {{PrevBtn, 8, "<< &Prev", false},
                 {NextBtn, 88, "&Next >>", false},
                 {InstallBtn, 272, "&Install", false},
                 {CancelBtn, 352, "&Cancel", true}};
  for (auto& b : buttons) {
    // All buttons share the row at 232, below Bevel5 at 226, 73 pixels wide at 80-pixel steps,
    // with a wider gap between Next and Install.
    b.button.SetBounds(b.left, 232, 73, 25);
    b.button.SetCaption(b.caption);
    b.button.SetEnabled(b.enabled);
  }
}

void TForm1::LayOutWelcomePage() {
  PlacePageTitle(Label7, Bevel3, 116, "1: Welcome", ui::clBlack);
  SIGroup.SetBounds(16, 56, 217, 145);
  SIGroup.SetCaption("Select a Software to Install");
  // One column gives each entry of the Softwares section its own row; FormCreate fills the items.
  SIGroup.SetColumns(1);
  // The requirement lines are fixed text and are not read from setup.inf.
  PlaceLabel(Label9, 248, 56, 108, 13, "System Requirements :");
  PlaceLabel(Label10, 248, 72, 154, 13, "OS: Windows 95 / 98 / NT / XP");
  PlaceLabel(Label15, 247, 96, 144, 13, "Processor: Pentium+ (or faster)");
  PlaceLabel(Label12, 248, 112, 123, 13, "RAM: 128 MB+ (or higher)");
  PlaceLabel(Label13, 248, 136, 132, 13, "Display: 256-color (or better)");
  PlaceLabel(Label11, 248, 152, 118, 13, "Storage: 25 MB (or more)");
  PlaceLabel(Label14, 248, 192, 103, 13, "Click Next to Proceed");
}

void TForm1::LayOutUserPage() {
  PlacePageTitle(Label4, Bevel1, 188, "2: User Information", ui::clWindowText);
  PlaceLabel(Label1, 24, 56, 28, 13, "Name");
  UName.SetBounds(112, 56, 289, 17);
  PlaceLabel(Label2, 24, 80, 59, 13, "Organization");
  UOrg.SetBounds(112, 80, 289, 17);
  PlaceLabel(Label22, 24, 136, 43, 13, "Backend");
  BackEnd.SetBounds(112, 128, 289, 57);
  BackEnd.SetColumns(2);
  // The index of the chosen back end, 0 to 3, goes into the request as back_end_index.
  BackEnd.SetItems({"Paradox", "Microsoft Access", "Interbase", "Microsoft SQL"});
  // Index 3, Microsoft SQL, is preselected.
  BackEnd.SetItemIndex(3);
  PlaceLabel(Label23, 24, 192, 62, 13, "Server Name");
  // ServerName is declared with ecUpperCase and is filled from the software's ServerName entry.
  ServerName.SetBounds(112, 192, 289, 17);
}

void TForm1::LayOutDirectoryPage() {
  PlacePageTitle(Label5, Bevel2, 293, "3: Select Installation Directory", ui::clWindowText);
  PlaceLabel(Label6, 24, 56, 95, 13, "Installation Directory");
  InstDirPath.SetBounds(136, 56, 217, 17);
  DirListBox.SetBounds(136, 80, 217, 97);
  DriveBox.SetBounds(136, 184, 217, 19);
  DriveBox.SetDirList(&DirListBox);
}

void TForm1::LayOutFinalPage() {
  PlacePageTitle(Label8, Bevel4, 112, "4: Installing", ui::clWindowText);
  PlaceTask(Task1, 56, 153, "Checking Free Disk Space", true);
  PlaceTask(Task2, 80, 89, "Copying Files", false);
  PlaceTask(Task3, 104, 113, "Updating Registry", false);
  PlaceTask(Task4, 128, 161, "Registering ActiveX Controls", false);
  PlaceLabel(Label20, 24, 147, 94, 13, "Installation Progress");
  MainBar.SetBounds(24, 160, 361, 16);
  // MainBar starts at 10; Reach moves it to each milestone's main_bar value during the
  // installation.
  MainBar.SetPosition(10);
  // MainProg and Progress start as a bare "%"; BackupFile1Progress and InstallBtnClick later write
  // the number in front.
  PlaceLabel(MainProg, 387, 160, 8, 13, "%");
  PlaceLabel(Label21, 24, 179, 94, 13, "De-compressing .....");
  InstProg.SetBounds(24, 192, 361, 16);
  InstProg.SetPosition(0);
  PlaceLabel(Progress, 387, 192, 8, 13, "%");
}

void TForm1::LayOutWorkLists() {
  Panel2.SetBounds(16, 256, 201, 299);
  RegMemo.SetBounds(8, 8, 185, 89);
  // These placeholder lines stay only until SIGroupClick loads the chosen software's Registry and
  // Files sections, which Request then hands to the engine.
  RegMemo.SetLines({"RegMemo"});
  FontListBox.SetBounds(8, 104, 185, 89);
  // Only files matching sys::kFontMask are listed; Services points the box at a folder and passes
  // its items to the engine.
  FontListBox.SetMask(sys::kFontMask);
  FilesMemo.SetBounds(8, 200, 185, 89);
  FilesMemo.SetLines({"FilesMemo"});
  // The work lists are never shown; they only carry data to the installation.
  for (ui::TControl* control :
       {static_cast<ui::TControl*>(&RegMemo), static_cast<ui::TControl*>(&FontListBox),
        static_cast<ui::TControl*>(&FilesMemo), static_cast<ui::TControl*>(&Panel2)})
    control->SetVisible(false);
}

void TForm1::SetUpBackupFile() {
  BackupFile1.SetVersion("2.00");
  BackupFile1.SetBackupMode(bmAll);
  BackupFile1.CompressionLevel = clFastest;
  BackupFile1.RestoreMode = rmAll;
  BackupFile1.MaxSize = 0;
  BackupFile1.SetArchiveFlag = false;
  BackupFile1.RestoreFullPath = false;
  BackupFile1.SaveFileID = false;
  // The component keeps the window alive and asks for volumes through the application.
  BackupFile1.ProcessMessages = [] { ui::Application().ProcessMessages(); };
  // An Error message becomes mtError and any other kind mtInformation; OkCancel shows OK and
  // Cancel, any other button set only OK.
  BackupFile1.MessageDialog = [](const std::string& text, archive::MessageKind kind,
                                 archive::MessageButtons buttons) {
    const auto type = kind == archive::MessageKind::Error ? ui::TMsgDlgType::mtError
                                                          : ui::TMsgDlgType::mtInformation;
    const unsigned set =
        buttons == archive::MessageButtons::OkCancel ? ui::mbOK | ui::mbCancel : ui::mbOK;
    // Any answer but OK is reported to the archive component as Cancel.
    return ui::MessageDlg(text, type, set) == ui::mrOK ? archive::MessageResult::Ok
                                                       : archive::MessageResult::Cancel;
  };
}

// Each lambda captures this; the components holding them are members of the form, so none outlives
// it.
void TForm1::BindHandlers() {
  SIGroup.OnClick = [this] { SIGroupClick(); };
  DirListBox.OnChange = [this] { DirListBoxChange(); };
  PrevBtn.OnClick = [this] { PrevBtnClick(); };
  NextBtn.OnClick = [this] { NextBtnClick(); };
  InstallBtn.OnClick = [this] { InstallBtnClick(); };
  CancelBtn.OnClick = [this] { CancelBtnClick(); };
  MLSetupBook.OnPageChanged = [this] { MLSetupBookPageChanged(); };
  CompLabel.OnDblClick = [this] { CompLabelDblClick(); };
  // The progress event also carries the file name and a go-on flag, but BackupFile1Progress uses
  // only the percentage.
  BackupFile1.OnProgress = [this](TBackupFile& sender, std::string name, TPercentage percent,
                                  bool& go_on) {
    BackupFile1Progress(sender, name, percent, go_on);
  };
}
