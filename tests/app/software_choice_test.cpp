// SIGroupClick: what a chosen software puts into the window, the unit strings and the lists.
#include "tests/app/wizard_fixture.h"

namespace {

using SoftwareChoiceTest = WizardTest;

TEST_F(SoftwareChoiceTest, ChoosingASoftwareFillsTheWindowStringsAndWorkLists) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  // A click sent to the first radio item's window runs the same choice as SetItemIndex.
  SendMessageA(f.SIGroup.ItemHandle(0), BM_CLICK, 0, 0);
  EXPECT_EQ(f.HLabel1.Caption(), "Accounts Manager");
  EXPECT_EQ(f.HLabel2.Caption(), "Accounts Manager");
  EXPECT_EQ(f.VLabel1.Caption(), "Version 2.1");
  EXPECT_EQ(f.VLabel2.Caption(), "Version 2.1");
  EXPECT_EQ(f.UName.Text(), "Jane Doe");
  EXPECT_EQ(f.UOrg.Text(), "Example Ltd");
  // "dbServer" from setup.inf appears in upper case.
  EXPECT_EQ(f.ServerName.Text(), "DBSERVER");
  EXPECT_EQ(main_unit::SelCompany, "Example Ltd");
  EXPECT_EQ(main_unit::SelExecutable, "accounts.exe");
  // The unit string keeps InstallDirectory's original case. Only the page 2 proposal is lowered.
  EXPECT_EQ(main_unit::SelInstallDir, "C:\\Apps\\Acc");
  // Colours are 0x00BBGGRR values, so clRed reads 0x000000FF.
  EXPECT_EQ(f.FountainFill1.FromColor(), 0x000000FFu);
  EXPECT_EQ(f.FountainFill1.ToColor(), 0x00000000u);
  EXPECT_TRUE(f.NextBtn.Enabled());
  // Quotation marks dropped, the empty entry gives no line.
  EXPECT_EQ(f.RegMemo.Lines(), (std::vector<std::string>{"Path=c:\\data", "Mode=fast"}));
  EXPECT_EQ(f.FilesMemo.Lines(), std::vector<std::string>{"1=%INSDIR%\\a.txt"});
  // The request's registry lines are the memo's lines.
  EXPECT_EQ(f.Request().registry_lines, f.RegMemo.Lines());
}

// Choosing PAY replaces everything, typed answers included. Entries PAY lacks become empty, the
// memos are cleared and the colours fall back to blue and black.
TEST_F(SoftwareChoiceTest, AnotherChoiceOverwritesEverythingIncludingTypedAnswers) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  f.SIGroup.SetItemIndex(0);
  f.UName.SetText("typed by the user");
  f.UOrg.SetText("typed org");
  f.SIGroup.SetItemIndex(1);
  EXPECT_EQ(f.HLabel1.Caption(), "Payroll");
  EXPECT_EQ(f.UName.Text(), "");
  EXPECT_EQ(f.UOrg.Text(), "");
  EXPECT_EQ(f.ServerName.Text(), "");
  EXPECT_EQ(main_unit::SelExecutable, "");
  EXPECT_EQ(f.FountainFill1.FromColor(), 0x00FF0000u);  // defaults: blue to black
  EXPECT_EQ(f.FountainFill1.ToColor(), 0x00000000u);
  EXPECT_TRUE(f.RegMemo.Lines().empty());
  EXPECT_TRUE(f.FilesMemo.Lines().empty());
}

TEST_F(SoftwareChoiceTest, TypedOrganizationDoesNotChangeTheCompanyString) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  f.SIGroup.SetItemIndex(0);
  f.UOrg.SetText("Other Org");
  // The company string comes only from setup.inf. The typed organization goes into the request
  // separately.
  EXPECT_EQ(main_unit::SelCompany, "Example Ltd");
  EXPECT_EQ(f.Request().company, "Example Ltd");
  EXPECT_EQ(f.Request().organization, "Other Org");
}

TEST_F(SoftwareChoiceTest, ColourValuesAreNamesOrWholeNumbers) {
  // Names match without regard to case, "$" marks hexadecimal, plain digits are decimal and
  // leading blanks are skipped. The system colour clBtnFace keeps its 0x8000000F value.
  struct Case {
    const char* entry;
    unsigned colour;
  } cases[] = {
      {"FromColor=clred\r\n", 0x000000FF},
      {"FromColor=$0000FF\r\n", 0x000000FF},
      {"FromColor=16711680\r\n", 0x00FF0000},
      {"FromColor=  clBtnFace\r\n", 0x8000000F},
      {"", 0x00FF0000},  // absent: blue
  };
  for (const Case& c : cases) {
    SetUp();
    // K's setup section has only a software name, so the case's entry is the only colour given.
    Medium(std::string("[Softwares]\r\nA=K\r\nB=L\r\n[K_Setup]\r\nSoftware=S\r\n") + c.entry);
    TForm1& f = Create();
    f.SIGroup.SetItemIndex(0);
    EXPECT_EQ(f.FountainFill1.FromColor(), c.colour) << c.entry;
    TearDown();
  }
}

TEST_F(SoftwareChoiceTest, AnInvalidColourStopsTheChoiceThereAndKeepsTheOldLists) {
  Write("setup.cab", "x");
  std::string inf = std::string(kTwoSoftwares);
  // Inserted just before "[ACC_Setup]", the line becomes the last entry of [Softwares], so BAD is
  // item 2.
  inf.insert(inf.find("[ACC_Setup]"), "Broken=BAD\r\n");
  // setup.cab is written by hand, since this setup.inf differs from Medium's.
  Write("setup.inf", inf +
                         "[BAD_Setup]\r\nSoftware=Bad\r\nFromColor=clRed\r\nToColor=darkish\r\n["
                         "BAD_Registry]\r\nX=1\r\n");
  TForm1& f = Create();
  f.SIGroup.SetItemIndex(0);
  try {
    f.SIGroup.SetItemIndex(2);
    // Reached only when setting item 2 threw nothing.
    FAIL() << "no conversion error";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'darkish' is not a valid integer value");
  }
  // Entries read before the bad ToColor are already applied: the header shows "Bad".
  EXPECT_EQ(f.HLabel1.Caption(), "Bad");
  EXPECT_EQ(f.FountainFill1.FromColor(), 0x000000FFu);
  EXPECT_EQ(f.FountainFill1.ToColor(), 0x00000000u);  // the failed colour is not set
  // The registry list is still ACC's. BAD's X=1 is never loaded because the choice stopped at the
  // bad colour.
  EXPECT_EQ(f.RegMemo.Lines(), (std::vector<std::string>{"Path=c:\\data", "Mode=fast"}));
}

TEST_F(SoftwareChoiceTest, ABlankSoftwareNameLeavesNextDisabled) {
  // An empty name, blanks only, or no Software entry at all each leave the header empty and Next
  // off. Blank user names pass Next, but blank software names do not.
  for (const char* name : {"Software=\r\n", "Software=   \r\n", ""}) {
    SetUp();
    Medium(std::string("[Softwares]\r\nA=K\r\nB=L\r\n[K_Setup]\r\n") + name);
    TForm1& f = Create();
    f.SIGroup.SetItemIndex(0);
    EXPECT_EQ(f.HLabel1.Caption(), "") << name;
    EXPECT_FALSE(f.NextBtn.Enabled()) << name;
    TearDown();
  }
}

}  // namespace
