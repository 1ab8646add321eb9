// Moving through the pages: the buttons, their checks and the page-change rules.
#include "app/main_form.h"
#include "app/page_buttons.h"
#include "app/unit_strings.h"
#include "base/exception.h"
#include "ui/application.h"
#include "ui/dialogs.h"

void TForm1::DirListBoxChange() { InstDirPath.SetText(DirListBox.Directory()); }

void TForm1::PrevBtnClick() { MLSetupBook.SetPageIndex(MLSetupBook.PageIndex() - 1); }

void TForm1::NextBtnClick() {
  int page = MLSetupBook.PageIndex();
  if (page == 0 && SIGroup.ItemIndex() < 0) throw ECustomError("Select a Software to Install");
  if (page == 1 && UName.Text().empty()) throw ECustomError("User Name is required");
  MLSetupBook.SetPageIndex(page + 1);
}

void TForm1::MLSetupBookPageChanged() {
  int page = MLSetupBook.PageIndex();
  const PageButtons& state = kPageButtons.at(page);
  PrevBtn.SetEnabled(state.prev);
  NextBtn.SetEnabled(state.next);
  // A running installation keeps "&Install" unusable, whatever page the user turns to.
  InstallBtn.SetEnabled(state.install && !installing_);
  if (page == 2) {
    // Each visit proposes the directory afresh, replacing what was typed before.
    InstDirPath.SetText(main_unit::SelInstallDir.empty() ? DirListBox.Directory()
                                                         : main_unit::SelInstallDir);
  }
}

void TForm1::CancelBtnClick() {
  if (ui::MessageDlg("Do you want to abort this Installation ?", ui::TMsgDlgType::mtConfirmation,
                     ui::mbYes | ui::mbNo) == ui::mrYes)
    ui::Application().Terminate();
  else
    MLSetupBook.SetPageIndex(0);
}
