// The application object's rules: the exception display's text and caption, and boxes that
// close at once while the end is pending.
#include <gtest/gtest.h>

#include "base/exception.h"
#include "tests/ui/scripted_dialogs.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/speed_button.h"

namespace {

// A stop is added only when the last character's byte value is above '.' (0x2E): 'd' and '5'
// qualify, '!' (0x21), '-' (0x2D) and '.' itself do not, 0xE9 counts as above, and an empty text
// stays empty.
TEST(ExceptionText, AddsFullStopOnlyAfterCharactersSortingAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"User Name is required", "User Name is required."},
      {"I/O error 145", "I/O error 145."},
      {"Registry Updation Errors !!", "Registry Updation Errors !!"},
      {"Ends with a stop.", "Ends with a stop."},
      {"Ends with a dash -", "Ends with a dash -"},
      {"", ""},
      {"Caf\xE9", "Caf\xE9."},  // code page letters sort after "." too
  };
  for (const Case& c : cases) EXPECT_EQ(ui::ExceptionText(c.message), c.shown) << c.message;
}

// The name is cut at its first dot, folder dots ignored, and letters after the first are lowered:
// "SETUP.EXE" gives "Setup", "INSTALL" gives "Install".
TEST(TitleFromPath, NameUpToFirstDotWithLaterLettersLowered) {
  EXPECT_EQ(ui::TitleFromPath("C:\\MEDIA\\SETUP.EXE"), "Setup");
  EXPECT_EQ(ui::TitleFromPath("d:\\x.y\\my.Setup.exe"), "my");
  EXPECT_EQ(ui::TitleFromPath("INSTALL"), "Install");
}

// TearDown resets the application so an exe name or a pending end never leaks into the next test;
// dialogs records every box and gives scripted answers.
class ApplicationTest : public ::testing::Test {
 protected:
  void TearDown() override { ui::Application().Reset(); }
  ScriptedDialogs dialogs;
};

TEST_F(ApplicationTest, ExceptionDisplayIsAnErrorBoxCaptionedWithTheTitle) {
  // The caption comes from this path by the TitleFromPath rule, so "SETUP.EXE" gives "Setup".
  ui::Application().SetExeName("Z:\\medium\\SETUP.EXE");
  ui::Application().ShowException(ECustomError("User Name is required"));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "User Name is required.");
  EXPECT_EQ(dialogs.shown[0].caption, "Setup");
  EXPECT_EQ(dialogs.shown[0].type, ui::TMsgDlgType::mtError);
  EXPECT_EQ(dialogs.shown[0].buttons, static_cast<unsigned>(ui::mbOK));
}

TEST_F(ApplicationTest, BoxesCloseWithCancelWhileTheEndIsPending) {
  dialogs.Answer(ui::mrYes);
  EXPECT_EQ(ui::MessageDlg("first", ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo),
            ui::mrYes);
  // Once the end is pending, both box calls return mrCancel without showing anything, so only
  // "first" is recorded.
  ui::Application().Terminate();
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(ui::MessageDlg("second", ui::TMsgDlgType::mtConfirmation, ui::mbYes | ui::mbNo),
            ui::mrCancel);
  EXPECT_EQ(ui::MessageDlgPos("third", ui::TMsgDlgType::mtConfirmation, ui::mbOK | ui::mbCancel,
                              280, 300),
            ui::mrCancel);
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"first"});
}

TEST_F(ApplicationTest, PositionedBoxCarriesItsPosition) {
  dialogs.Answer(ui::mrOK);
  ui::MessageDlgPos("q", ui::TMsgDlgType::mtConfirmation, ui::mbOK | ui::mbCancel, 280, 300);
  ASSERT_TRUE(dialogs.shown.at(0).position.has_value());
  EXPECT_EQ(dialogs.shown[0].position->x, 280);
  EXPECT_EQ(dialogs.shown[0].position->y, 300);
}

}  // namespace

namespace {

// A shortcut runs its handler from the message loop, not from a window procedure; a failing
// handler must still reach the exception display instead of ending the program.
TEST_F(ApplicationTest, AFailingShortcutHandlerIsShownByTheDisplay) {
  // WM_SYSCHAR 'i' matches the "&Install" accelerator; ProcessMessages dispatches it, the handler
  // throws, and the display shows the text without a stop, since '!' sorts before '.'.
  ui::TForm form("TShortcutTestForm", "shortcut");
  ui::TSpeedButton button(&form, 10);
  button.SetCaption("&Install");
  button.OnClick = [] { throw ECustomError("Registry Updation Errors !!"); };
  PostMessageA(form.Handle(), WM_SYSCHAR, 'i', 0);
  ui::Application().ProcessMessages();
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Registry Updation Errors !!"});
}

}  // namespace
