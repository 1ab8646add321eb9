// Working the four pages as a person would: choosing a software, the checks that refuse to
// go on, the directory question, and both answers to "&Cancel".
#include <gtest/gtest.h>

#include "tests/e2e/scenario.h"
#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"

namespace e2e {
namespace {

constexpr const char* kAbort = "Do you want to abort this Installation ?";

// Presses a button that must raise an error box with this text; answers it.
void ExpectRefusal(Wizard& w, const char* button, const std::string& text) {
  w.Press(button);
  MsgBox box = w.WaitBox();
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, "setup");  // the program file's name up to its first "."
  Answer(box, "OK");
}

void ExpectButtons(Wizard& w, bool prev, bool next, bool install) {
  EXPECT_TRUE(w.WaitEnabled(kPrev, prev)) << "Prev";
  EXPECT_TRUE(w.WaitEnabled(kNext, next)) << "Next";
  EXPECT_TRUE(w.WaitEnabled(kInstall, install)) << "Install";
  EXPECT_TRUE(IsEnabled(w.Button(kCancel))) << "Cancel";
}

TEST(Navigation, ChoosingASoftwareFillsThePages) {
  Wizard w(HandmadeMedium("nav-choice"));
  ASSERT_TRUE(w.WaitPage(0));
  EXPECT_TRUE(w.Shows("Select a Software to Install ..."));
  ExpectButtons(w, false, false, false);

  w.Choose(kLedgerItem);
  EXPECT_TRUE(w.WaitEnabled(kNext, true));
  EXPECT_TRUE(w.Shows("Ledger Lite"));
  EXPECT_TRUE(w.Shows("Version 1.0"));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(1));
  ExpectButtons(w, true, true, false);
  EXPECT_EQ(w.EditText("Name"), "");
  EXPECT_EQ(w.EditText("Organization"), "Example Books");
  ExpectRefusal(w, kNext, "User Name is required.");
  EXPECT_EQ(w.Page(), 1);

  // Back to the first page: another choice replaces what the user page held.
  w.Type("Name", "typed before");
  w.Press(kPrev);
  ASSERT_TRUE(w.WaitPage(0));
  w.Choose(kStockItem);
  EXPECT_TRUE(w.WaitUntilShows("Stock Keeper"));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(1));
  EXPECT_EQ(w.EditText("Name"), "Demo User");
  EXPECT_EQ(w.EditText("Server Name"), "STOCKSRV");
  w.Type("Server Name", "db01");
  EXPECT_EQ(w.EditText("Server Name"), "DB01");

  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(2));
  ExpectButtons(w, true, false, true);
  EXPECT_EQ(w.EditText("Installation Directory"), "c:\\stock");
  w.Type("Installation Directory", "D:\\Typed");
  EXPECT_EQ(w.EditText("Installation Directory"), "d:\\typed");
  w.Press(kPrev);
  ASSERT_TRUE(w.WaitPage(1));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(2));
  EXPECT_EQ(w.EditText("Installation Directory"), "c:\\stock") << "page 2 proposes again";
}

TEST(Navigation, DirectoryQuestionAndPathChecks) {
  Wizard w(HandmadeMedium("nav-dir"));
  w.Choose(kStockItem);
  ASSERT_TRUE(w.WaitEnabled(kNext, true));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(1));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(2));

  // A folder that does not exist, typed with trailing "\": shortened, then asked; No stays.
  RemoveTree("C:\\e2e-nowhere");
  w.Type("Installation Directory", "C:\\E2E-Nowhere\\\\");
  w.Press(kInstall);
  MsgBox create = w.WaitBox();
  EXPECT_EQ(create.text, "Create c:\\e2e-nowhere ?");
  Answer(create, "No");
  EXPECT_EQ(w.EditText("Installation Directory"), "c:\\e2e-nowhere");
  EXPECT_EQ(w.Page(), 2);
  EXPECT_FALSE(FolderExists("C:\\e2e-nowhere"));

  // An existing folder is named as such.
  w.Type("Installation Directory", "c:\\windows");
  w.Press(kInstall);
  MsgBox exists = w.WaitBox();
  EXPECT_EQ(exists.text, "Directory c:\\windows already exists! Overwrite it ?");
  Answer(exists, "No");
  EXPECT_EQ(w.Page(), 2);

  // Only separators: nothing is left of the path.
  w.Type("Installation Directory", "\\\\\\");
  ExpectRefusal(w, kInstall, "Installation Path is required.");
  EXPECT_EQ(w.EditText("Installation Directory"), "");
  EXPECT_EQ(w.Page(), 2);
}

TEST(Navigation, CancelNoReturnsToTheStartAndYesEnds) {
  Wizard w(HandmadeMedium("nav-cancel"));
  ASSERT_TRUE(w.WaitPage(0));

  // On page 0, No changes nothing.
  w.Press(kCancel);
  MsgBox first = w.WaitBox();
  EXPECT_EQ(first.text, kAbort);
  Answer(first, "No");
  EXPECT_EQ(w.Page(), 0);
  EXPECT_FALSE(IsEnabled(w.Button(kNext)));

  // From page 2, No returns to page 0 with the software still chosen.
  w.Choose(kStockItem);
  ASSERT_TRUE(w.WaitEnabled(kNext, true));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(1));
  w.Press(kNext);
  ASSERT_TRUE(w.WaitPage(2));
  w.Press(kCancel);
  Answer(w.WaitBox(), "No");
  ASSERT_TRUE(w.WaitPage(0));
  ExpectButtons(w, false, true, false);
  EXPECT_TRUE(IsChecked(w.Control(kStockItem)));

  w.Press(kCancel);
  Answer(w.WaitBox(), "Yes");
  EXPECT_TRUE(w.WaitEnd(15000)) << "Yes must end the program";
}

// The maker's label writes a template next to setup.exe for whoever prepares a medium.
TEST(Navigation, DoubleClickOnTheMakersLabelWritesTheTemplate) {
  const std::string medium = HandmadeMedium("nav-sample");
  Wizard w(medium);
  ASSERT_TRUE(w.WaitPage(0));
  DoubleClick(w.Control("Pell Software"));
  MsgBox box = w.WaitBox();
  EXPECT_EQ(box.text, "Rename sample.inf to setup.inf");
  Answer(box, "OK");
  const std::string sample = ReadFile(medium + "\\sample.inf");
  for (const char* line : {"[Softwares]", "Software 1=SW1", "InstallDirectory=c:\\directory",
                           "[SW1_Files]", "3=%SYSDIR%\\somedll.dll", "[Remarks]"})
    EXPECT_NE(sample.find(line), std::string::npos) << line;
  EXPECT_EQ(w.Page(), 0) << "the wizard goes on where it was";
}

}  // namespace
}  // namespace e2e
