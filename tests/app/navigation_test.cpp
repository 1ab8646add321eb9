// Moving through the pages: Next's checks, the button states of each page, the directory
// proposal, Cancel.
#include "tests/app/wizard_fixture.h"

namespace {

using NavigationTest = WizardTest;

// The expected enabled state of Prev, Next and Install. Cancel is checked separately as enabled on
// every page.
struct Buttons {
  bool prev, next, install;
};

void ExpectButtons(TForm1& f, Buttons expected) {
  EXPECT_EQ(f.PrevBtn.Enabled(), expected.prev);
  EXPECT_EQ(f.NextBtn.Enabled(), expected.next);
  EXPECT_EQ(f.InstallBtn.Enabled(), expected.install);
  EXPECT_TRUE(f.CancelBtn.Enabled());
}

TEST_F(NavigationTest, NextAndPrevWalkThePagesWithTheirButtonStates) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  f.SIGroup.SetItemIndex(0);
  // With ACC chosen, page 1 enables Prev and Next, and page 2 swaps Next for Install.
  Press(f.NextBtn);
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 1);
  ExpectButtons(f, {true, true, false});
  Press(f.NextBtn);
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 2);
  ExpectButtons(f, {true, false, true});
  // The proposal is ACC's InstallDirectory "C:\Apps\Acc" in lower case.
  EXPECT_EQ(f.InstDirPath.Text(), "c:\\apps\\acc");
  Press(f.PrevBtn);
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 1);
  ExpectButtons(f, {true, true, false});
  Press(f.PrevBtn);
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 0);
  ExpectButtons(f, {false, true, false});
  // The whole walk raises no dialog.
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NavigationTest, NextRefusesWithoutASoftwareOrAName) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  // Called directly with no software chosen, Next throws instead of showing a dialog.
  EXPECT_THROW(f.NextBtnClick(), ECustomError);
  f.SIGroup.SetItemIndex(0);
  Press(f.NextBtn);
  f.UName.SetText("");
  // Cleared only after page 1 is reached, so it is this second press that meets the empty name.
  Press(f.NextBtn);  // through the window: the display shows the refusal
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"User Name is required."});
  EXPECT_EQ(dialogs.shown[0].type, ui::TMsgDlgType::mtError);
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 1);
  f.UName.SetText("   ");  // blanks pass
  Press(f.NextBtn);
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 2);
}

// Typed text is lost: coming back to page 2 proposes ACC's directory again.
TEST_F(NavigationTest, EachVisitOfPage2ProposesTheDirectoryAfresh) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  f.SIGroup.SetItemIndex(0);
  f.MLSetupBook.SetPageIndex(2);
  f.InstDirPath.SetText("d:\\typed");
  Press(f.PrevBtn);
  Press(f.NextBtn);
  EXPECT_EQ(f.InstDirPath.Text(), "c:\\apps\\acc");
}

TEST_F(NavigationTest, WithoutAProposalPage2ShowsTheFolderListsFolderInLowerCase) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  // Created before the choice so the list can point at it; folder_ is the scratch root.
  std::filesystem::create_directories(folder_ / "SubFolder");
  f.SIGroup.SetItemIndex(1);  // Payroll has no InstallDirectory
  // With no InstallDirectory, the box takes the list's folder in lower case.
  f.DirListBox.SetDirectory(Source() + "SubFolder");
  f.MLSetupBook.SetPageIndex(2);
  std::string expected = Source() + "subfolder";
  CharLowerA(expected.data());
  EXPECT_EQ(f.InstDirPath.Text(), expected);
}

TEST_F(NavigationTest, AFolderChosenInTheListGoesIntoTheDirectoryBox) {
  Medium(kTwoSoftwares);
  std::filesystem::create_directories(folder_ / "Programs");
  TForm1& f = Create();
  f.DirListBox.SetDirectory(Source());
  int item = -1;
  // The list holds other entries too, so the Programs item is found by the end of its path.
  for (int i = 0; i < f.DirListBox.ItemCount(); ++i)
    if (f.DirListBox.ItemPath(i).ends_with("\\Programs")) item = i;
  ASSERT_GE(item, 0);
  f.DirListBox.OpenItem(item);
  std::string expected = Source() + "programs";
  CharLowerA(expected.data());
  EXPECT_EQ(f.InstDirPath.Text(), expected);
}

// Cancel answered No on page 2 goes back to page 0 with its button states and keeps the chosen
// software.
TEST_F(NavigationTest, CancelAnsweredNoReturnsToTheFirstPage) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  f.SIGroup.SetItemIndex(0);
  f.MLSetupBook.SetPageIndex(2);
  dialogs.Answer(ui::mrNo);
  Press(f.CancelBtn);
  EXPECT_EQ(dialogs.shown.at(0).text, "Do you want to abort this Installation ?");
  EXPECT_EQ(dialogs.shown[0].type, ui::TMsgDlgType::mtConfirmation);
  EXPECT_EQ(dialogs.shown[0].buttons, static_cast<unsigned>(ui::mbYes | ui::mbNo));
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 0);
  ExpectButtons(f, {false, true, false});
  EXPECT_EQ(f.SIGroup.ItemIndex(), 0);
  EXPECT_FALSE(ui::Application().Terminated());
}

TEST_F(NavigationTest, CancelOnTheFirstPageAnsweredNoChangesNothing) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  dialogs.Answer(ui::mrNo);
  Press(f.CancelBtn);
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 0);
  // Nothing is chosen, so Next is still off as the window was laid out.
  ExpectButtons(f, {false, false, false});  // still the layout's states: no page change
}

TEST_F(NavigationTest, CancelAnsweredYesEndsTheProgram) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  dialogs.Answer(ui::mrYes);
  Press(f.CancelBtn);
  EXPECT_TRUE(ui::Application().Terminated());
}

TEST_F(NavigationTest, ButtonShortcutsWorkOnlyWhileTheButtonIsEnabled) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  // DialogChar returns false while the button is disabled. Once a software is chosen, the same key
  // presses Next and moves to page 1.
  EXPECT_FALSE(f.DialogChar('n'));  // "&Next >>" disabled
  f.SIGroup.SetItemIndex(0);
  EXPECT_TRUE(f.DialogChar('n'));
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 1);
}

}  // namespace
