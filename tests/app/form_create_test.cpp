// FormCreate: scaling, the refusal without setup.inf or setup.cab, the list of softwares and
// the automatic choice of a single one.
#include "tests/app/wizard_fixture.h"

namespace {

// The exact texts of the two refusals, compared against the boxes shown.
const char* kMissingInf = "Installer cannot find the Setup Information File .... Terminating !!";
const char* kMissingCab = "Installer cannot find the Cabinet File .... Terminating !!";

using FormCreateTest = WizardTest;

TEST_F(FormCreateTest, RefusesToStartWithoutTheMediumFiles) {
  struct Case {
    bool inf, cab;
    std::vector<std::string> messages;
  } cases[] = {
      // Both missing: the second box opens while the end is pending and closes by itself.
      {false, false, {kMissingInf}},
      {true, false, {kMissingCab}},
      {false, true, {kMissingInf}},
  };
  // Each case starts from a fresh fixture and tears it down, so the files, dialogs and termination
  // flag of one case do not reach the next.
  for (const Case& c : cases) {
    SetUp();
    if (c.inf) Write("setup.inf", kTwoSoftwares);
    if (c.cab) Write("setup.cab", "x");
    // Only the boxes shown by this Create count.
    dialogs.shown.clear();
    TForm1& f = Create();
    // Without setup.inf the cabinet is never checked, so the third case shows only the inf
    // message. The flags are printed to name a failing case.
    EXPECT_EQ(dialogs.Texts(), c.messages) << c.inf << c.cab;
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown[0].type, ui::TMsgDlgType::mtError);
    EXPECT_TRUE(ui::Application().Terminated());
    // A refused start leaves the panel hidden, no software listed and the default caption in
    // place.
    EXPECT_FALSE(f.Panel1.Visible());
    EXPECT_TRUE(f.SIGroup.Items().empty());
    EXPECT_EQ(f.HLabel1.Caption(), "Select a Software to Install ...");
    TearDown();
  }
}

TEST_F(FormCreateTest, SeveralSoftwaresAreListedAsWholeLinesAndNoneIsChosen) {
  // By the expected list, the empty-valued Extra is dropped, Acc and ACC give a single line, and
  // blanks around the key and the value are trimmed.
  Medium("[Softwares]\r\nAcc=A\r\nExtra=\r\nTools=A=B\r\nACC=B\r\n  Spaced  =  Key  \r\n");
  TForm1& f = Create();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(ui::Application().Terminated());
  EXPECT_EQ(f.SIGroup.Items(), (std::vector<std::string>{"ACC=A", "Tools=A=B", "Spaced=Key"}));
  // With several entries nothing is chosen automatically, so Next and Install stay disabled.
  EXPECT_EQ(f.SIGroup.ItemIndex(), -1);
  EXPECT_EQ(f.HLabel1.Caption(), "Select a Software to Install ...");
  EXPECT_EQ(f.HLabel2.Caption(), "Select a Software to Install ...");
  EXPECT_EQ(f.VLabel1.Caption(), "");
  EXPECT_EQ(f.VLabel2.Caption(), "");
  EXPECT_TRUE(f.Panel1.Visible());
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 0);
  EXPECT_FALSE(f.PrevBtn.Enabled());
  EXPECT_FALSE(f.NextBtn.Enabled());
  EXPECT_FALSE(f.InstallBtn.Enabled());
  EXPECT_TRUE(f.CancelBtn.Enabled());
}

// Without a [Softwares] section nothing is listed, and Next with no choice raises ECustomError.
TEST_F(FormCreateTest, WithoutSoftwaresThePanelShowsAnEmptyGroup) {
  Medium("[Other]\r\nx=1\r\n");
  TForm1& f = Create();
  EXPECT_TRUE(f.Panel1.Visible());
  EXPECT_TRUE(f.SIGroup.Items().empty());
  EXPECT_FALSE(f.NextBtn.Enabled());
  EXPECT_THROW(f.NextBtnClick(), ECustomError);
}

TEST_F(FormCreateTest, ASingleSoftwareIsChosenBeforeTheWindowShows) {
  Medium(
      "[Softwares]\r\nTools=A=B\r\n"
      "[B_Setup]\r\nSoftware=Toolbox\r\nVersion=Version 3\r\nFromColor=$00FF00\r\n");
  // The only entry, Tools=A=B, is picked before the window shows, and its key B selects the
  // [B_Setup] section.
  TForm1& f = Create();
  EXPECT_EQ(f.SIGroup.ItemIndex(), 0);
  EXPECT_EQ(f.HLabel1.Caption(), "Toolbox");  // the key is the text after the last "="
  EXPECT_EQ(f.VLabel2.Caption(), "Version 3");
  // "$00FF00" is read as hexadecimal.
  EXPECT_EQ(f.FountainFill1.FromColor(), 0x0000FF00u);
  EXPECT_TRUE(f.NextBtn.Enabled());
  EXPECT_TRUE(f.Panel1.Visible());
}

TEST_F(FormCreateTest, AFailingAutomaticChoiceIsShownAndLeavesThePanelHidden) {
  Medium(
      "[Softwares]\r\nOnly=ONE\r\n[ONE_Setup]\r\nSoftware=One\r\nRegisteredTo=Ann\r\nFromColor="
      "\r\n");
  // An empty FromColor cannot be converted to an integer, so the automatic choice fails at the
  // colour.
  TForm1& f = Create();
  // The failure is shown in a box captioned Setup, but the program keeps running.
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"'' is not a valid integer value."});
  EXPECT_EQ(dialogs.shown[0].caption, "Setup");
  EXPECT_FALSE(f.Panel1.Visible());
  EXPECT_FALSE(ui::Application().Terminated());
  EXPECT_EQ(f.HLabel1.Caption(), "One");  // steps before the colour stay done
  EXPECT_EQ(f.UName.Text(), "Ann");
  // The memos still hold their design text.
  EXPECT_EQ(f.RegMemo.Lines(), std::vector<std::string>{"RegMemo"});
  EXPECT_EQ(f.FilesMemo.Lines(), std::vector<std::string>{"FilesMemo"});
}

TEST_F(FormCreateTest, LayoutScalesWithTheScreenWidth) {
  struct Case {
    int width, panel_left, panel_right, title_font, form_font;
  } cases[] = {
      {800, 352, 785, 37, 11},
      {640, 278, 620, 29, 9},     // 278.08, 620.15, 29.23, 8.69
      {1280, 560, 1248, 59, 17},  // 559.68, 1248.15, 58.83, 17.49
  };
  // The results are rounded to the nearest pixel: the 640 case's 278.08 gives 278, and the 1280
  // case's 559.68 gives 560.
  for (const Case& c : cases) {
    SetUp();
    Medium(kTwoSoftwares);
    ui::Application().SetScreenWidth(c.width);
    TForm1& f = Create();
    EXPECT_EQ(f.Panel1.Left(), c.panel_left) << c.width;
    EXPECT_EQ(f.Panel1.Left() + f.Panel1.Width(), c.panel_right) << c.width;
    EXPECT_EQ(f.HLabel1.Font().height, c.title_font) << c.width;
    EXPECT_EQ(f.CancelBtn.Font().height, c.form_font) << c.width;
    TearDown();
  }
}

TEST_F(FormCreateTest, AWideScreenLayoutTallerThanTheScreenScrolls) {
  Medium(kTwoSoftwares);
  ui::Application().SetScreenWidth(1366);  // M = 170: 581 design pixels become 988
  TForm1& f = Create();
  f.ShowMaximized();
  // 581 × 170 / 100 = 987.7, rounded to 988, so the content is at least 940 high and a vertical
  // scroll bar is expected.
  EXPECT_GE(f.ContentSize().cy, 940);
  EXPECT_TRUE(GetWindowLongA(f.Handle(), GWL_STYLE) & WS_VSCROLL);
  // The form is scrolled to the bottom, and the Cancel button's screen rectangle is mapped into
  // client coordinates to check that it lies wholly inside the client area.
  SendMessageA(f.Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  RECT client{}, buttons{};
  GetClientRect(f.Handle(), &client);
  GetWindowRect(f.CancelBtn.Handle(), &buttons);
  MapWindowPoints(nullptr, f.Handle(), reinterpret_cast<POINT*>(&buttons), 2);
  EXPECT_LE(buttons.bottom, client.bottom);  // the wizard buttons can be reached
  EXPECT_GE(buttons.top, 0);
}

}  // namespace
