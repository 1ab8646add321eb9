// "&Install": the directory checks and question, the run of the installation, the restart
// question, and that nothing starts a second installation while one runs.
#include "tests/app/wizard_fixture.h"

namespace {

// The exact text of the restart question, compared with the second dialog of a confirmed
// installation.
const char* kRestart = "Close all Open Programs to Restart Computer .. Restart ?";

// Adds helpers that put the wizard straight onto the directory page with ACC chosen, and that give
// a folder name that does not exist.
class InstallButtonTest : public WizardTest {
 protected:
  // The wizard on page 2 with ACC chosen.
  TForm1& OnDirectoryPage() {
    // Medium writes a setup.inf with ACC and PAY plus a setup.cab, and Create builds the form with
    // an installer and a restart that only count their calls.
    Medium(kTwoSoftwares);
    TForm1& f = Create();
    // Choosing item 0 fills the ACC answers, including the user name "Jane Doe". Setting page 2
    // directly skips Next's checks.
    f.SIGroup.SetItemIndex(0);
    f.MLSetupBook.SetPageIndex(2);
    return f;
  }
  // A folder under the source that is never created, so the directory question is "Create ... ?"
  // and not the overwrite question.
  std::string Missing() const {
    std::string path = Source() + "new\\app";
    // CharLowerA lowers the buffer in place, so the expected texts match the lower-case paths the
    // directory tests expect.
    CharLowerA(path.data());
    return path;
  }
};

TEST_F(InstallButtonTest, TrailingBackslashesAreRemovedBeforeTheQuestion) {
  TForm1& f = OnDirectoryPage();
  // The literal "\\\\" adds two backslashes. Both are removed, and the trimmed path appears in the
  // box and in the question.
  f.InstDirPath.SetText(Missing() + "\\\\");
  // Answer queues the reply for the next dialog shown; No here refuses the Create question.
  dialogs.Answer(ui::mrNo);
  Press(f.InstallBtn);
  EXPECT_EQ(f.InstDirPath.Text(), Missing());
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Create " + Missing() + " ?"});
  // The buttons are compared as an unsigned bit set, so Yes|No must match exactly.
  EXPECT_EQ(dialogs.shown[0].buttons, static_cast<unsigned>(ui::mbYes | ui::mbNo));
  // No: page 2 stays as it was, nothing installed.
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 2);
  EXPECT_TRUE(f.InstallBtn.Enabled());
  EXPECT_EQ(installs, 0);
}

TEST_F(InstallButtonTest, AnExistingFolderIsOfferedForOverwriting) {
  TForm1& f = OnDirectoryPage();
  // The scratch folder exists, so the overwrite question is asked. pop_back drops the single
  // trailing "\" to form the text that is expected.
  std::string existing = Source();  // with its trailing "\"
  CharLowerA(existing.data());
  f.InstDirPath.SetText(existing);
  dialogs.Answer(ui::mrNo);
  Press(f.InstallBtn);
  existing.pop_back();
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"Directory " + existing + " already exists! Overwrite it ?"});
}

TEST_F(InstallButtonTest, ADriveRootIsShortenedToTheDriveWhichExists) {
  TForm1& f = OnDirectoryPage();
  f.InstDirPath.SetText("c:\\");
  dialogs.Answer(ui::mrNo);
  Press(f.InstallBtn);
  EXPECT_EQ(f.InstDirPath.Text(), "c:");
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"Directory c: already exists! Overwrite it ?"});
}

TEST_F(InstallButtonTest, RefusalsKeepThePageAndShowTheirMessages) {
  // Each case is a user name, a typed path, the one message expected and the box's text
  // afterwards. The name is checked first, so the third case reports the name. The second case's
  // path of three backslashes trims to empty.
  struct Case {
    const char* name;
    const char* path;
    const char* message;
    const char* path_after;
  } cases[] = {
      {"", "c:\\apps", "User Name is required.", "c:\\apps"},
      {"Jane", "\\\\\\", "Installation Path is required.", ""},
      {"", "", "User Name is required.", ""},
  };
  for (const Case& c : cases) {
    // SetUp and TearDown are called per case so the folder, the application and the unit strings
    // start fresh.
    SetUp();
    TForm1& f = OnDirectoryPage();
    f.UName.SetText(c.name);
    f.InstDirPath.SetText(c.path);
    // Cleared after reaching the page, so only the message from Install is compared.
    dialogs.shown.clear();
    Press(f.InstallBtn);
    // The path labels a failing case.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{c.message}) << c.path;
    EXPECT_EQ(f.InstDirPath.Text(), c.path_after);
    EXPECT_EQ(f.MLSetupBook.PageIndex(), 2);
    EXPECT_TRUE(f.InstallBtn.Enabled());
    EXPECT_EQ(installs, 0);
    TearDown();
  }
}

TEST_F(InstallButtonTest, AConfirmedInstallationEndsWithTheRestartQuestion) {
  // Runs once for each restart answer: OK counts one restart, Cancel none. Both end with the
  // application terminated.
  for (int answer : {ui::mrOK, ui::mrCancel}) {
    SetUp();
    TForm1& f = OnDirectoryPage();
    f.InstDirPath.SetText(Missing());
    bool buttons_off_during_install = false;
    // This replaces the fixture's installer and records the window state while the run is inside
    // it: page 3, with only Cancel enabled.
    f.Installer = [&](const install::InstallRequest& request, install::InstallProgress&,
                      const install::InstallServices&) {
      ++installs;
      buttons_off_during_install = !f.PrevBtn.Enabled() && !f.NextBtn.Enabled() &&
                                   !f.InstallBtn.Enabled() && f.CancelBtn.Enabled() &&
                                   f.MLSetupBook.PageIndex() == 3;
      EXPECT_EQ(request.install_dir, Missing());
    };
    dialogs.Answer(ui::mrCancel);  // the directory question closed by its close box: go on
    // The second queued answer is for the restart question.
    dialogs.Answer(answer);
    Press(f.InstallBtn);
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(buttons_off_during_install);
    EXPECT_TRUE(f.Task4.Checked());
    EXPECT_TRUE(f.Task4.Visible());
    EXPECT_EQ(f.MainBar.Position(), 100);
    EXPECT_EQ(f.MainProg.Caption(), "100 %");
    // ASSERT stops the test here, so the index 1 used below always exists.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, kRestart);
    EXPECT_EQ(dialogs.shown[1].buttons, static_cast<unsigned>(ui::mbOK | ui::mbCancel));
    // The restart question is shown at a fixed place, x 280 and y 300.
    ASSERT_TRUE(dialogs.shown[1].position.has_value());
    EXPECT_EQ(dialogs.shown[1].position->x, 280);
    EXPECT_EQ(dialogs.shown[1].position->y, 300);
    EXPECT_EQ(restarts, answer == ui::mrOK ? 1 : 0);
    EXPECT_TRUE(ui::Application().Terminated());
    // SetUp resets neither the scripted dialogs nor the counters, so the loop clears them before
    // the next answer.
    dialogs.shown.clear();
    installs = restarts = 0;
    TearDown();
  }
}

// An installer that throws ECustomError shows its message as the second dialog, after the
// directory question. Task4 stays hidden, the page stays 3 with Prev, Next and Install off, and
// nothing restarts or terminates.
TEST_F(InstallButtonTest, AFailedInstallationStaysOnTheLastPageWithoutRestart) {
  TForm1& f = OnDirectoryPage();
  f.InstDirPath.SetText(Missing());
  f.Installer = [](const install::InstallRequest&, install::InstallProgress&,
                   const install::InstallServices&) {
    // The message ends in "!!" and is shown exactly as thrown.
    throw ECustomError("Registry Updation Errors !!");
  };
  dialogs.Answer(ui::mrYes);
  Press(f.InstallBtn);
  EXPECT_EQ(dialogs.Texts().back(), "Registry Updation Errors !!");  // no full stop after "!"
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_FALSE(f.Task4.Visible());
  EXPECT_EQ(f.MLSetupBook.PageIndex(), 3);
  EXPECT_FALSE(f.PrevBtn.Enabled());
  EXPECT_FALSE(f.NextBtn.Enabled());
  EXPECT_FALSE(f.InstallBtn.Enabled());
  EXPECT_FALSE(ui::Application().Terminated());
  EXPECT_EQ(restarts, 0);
}

// Cancel answered No during the installation turns the wizard back to page 0; the user can
// walk to page 2 again, but "&Install" must stay unusable until the installation returns.
TEST_F(InstallButtonTest, NoSecondInstallationStartsWhileOneRuns) {
  // The installer plays a user who answers Cancel with No, walks Next twice back to page 2, and
  // records whether Install is usable there.
  TForm1& f = OnDirectoryPage();
  f.InstDirPath.SetText(Missing());
  bool install_usable = true;
  f.Installer = [&](const install::InstallRequest& request, install::InstallProgress& progress,
                    const install::InstallServices&) {
    ++installs;
    // The reply to Cancel's abort question.
    dialogs.Answer(ui::mrNo);
    Press(f.CancelBtn);
    EXPECT_EQ(f.MLSetupBook.PageIndex(), 0);
    EXPECT_TRUE(f.NextBtn.Enabled());
    Press(f.NextBtn);
    Press(f.NextBtn);
    EXPECT_EQ(f.MLSetupBook.PageIndex(), 2);
    install_usable = f.InstallBtn.Enabled();
    // What the walk changed (a re-proposed directory, another software, typed text) does
    // not reach the running installation.
    f.InstDirPath.SetText("d:\\elsewhere");
    f.UName.SetText("someone else");
    f.SIGroup.SetItemIndex(1);
    // request was passed in at the press, so the values changed during the walk must not show up
    // in it.
    EXPECT_EQ(request.install_dir, Missing());
    EXPECT_EQ(request.user_name, "Jane Doe");
    EXPECT_EQ(request.software_name, "Accounts Manager");
    EXPECT_EQ(request.executable, "accounts.exe");
    // The registry lines are ACC's with the quotes dropped and the empty entry left out.
    EXPECT_EQ(request.registry_lines, (std::vector<std::string>{"Path=c:\\data", "Mode=fast"}));
    f.InstallBtnClick();  // even called directly it must not start again
    progress.ProcessMessages();
    dialogs.Answer(ui::mrCancel);  // for the restart question
  };
  // The reply to the "Create ... ?" question.
  dialogs.Answer(ui::mrYes);
  Press(f.InstallBtn);
  EXPECT_FALSE(install_usable);
  // Exactly one run: neither the second visit to page 2 nor the direct call started another.
  EXPECT_EQ(installs, 1);
}

// Answering Cancel with Yes inside the run ends the program. The abort question is the last
// dialog, no restart is counted, and the overall caption still reaches 100 %.
TEST_F(InstallButtonTest, CancelYesDuringTheInstallationEndsWithoutRestarting) {
  TForm1& f = OnDirectoryPage();
  f.InstDirPath.SetText(Missing());
  f.Installer = [&](const install::InstallRequest&, install::InstallProgress&,
                    const install::InstallServices&) {
    // The reply to Cancel's abort question inside the run.
    dialogs.Answer(ui::mrYes);
    Press(f.CancelBtn);
  };
  dialogs.Answer(ui::mrYes);
  Press(f.InstallBtn);
  // The restart question opened while the end was pending and closed at once.
  EXPECT_EQ(dialogs.Texts().back(), "Do you want to abort this Installation ?");
  EXPECT_EQ(restarts, 0);
  EXPECT_TRUE(ui::Application().Terminated());
  EXPECT_EQ(f.MainProg.Caption(), "100 %");
}

TEST_F(InstallButtonTest, ProgressEventsShowTheArchiveAndOverallPercentages) {
  TForm1& f = OnDirectoryPage();
  bool go_on = true;
  // The backup event is raised directly, with no installation running. The archive's 42 goes to
  // InstProg and Progress, the overall caption shows 10 %, and go_on is left true.
  f.BackupFile1.OnProgress(f.BackupFile1, "c:\\x\\file.txt", 42, go_on);
  EXPECT_EQ(f.InstProg.Position(), 42);
  EXPECT_EQ(f.Progress.Caption(), "42 %");
  EXPECT_EQ(f.MainProg.Caption(), "10 %");
  EXPECT_TRUE(go_on);
  // Once the setup.cab stage is reached, a finished archive (100) shows 30 % overall.
  f.Reach(install::kSetupCabRestored);
  f.BackupFile1.OnProgress(f.BackupFile1, "", 100, go_on);
  EXPECT_EQ(f.MainProg.Caption(), "30 %");
  EXPECT_EQ(f.Progress.Caption(), "100 %");
}

TEST_F(InstallButtonTest, TheFormHandsItsAnswersAndServicesToTheEngine) {
  TForm1& f = OnDirectoryPage();
  f.InstDirPath.SetText("c:\\apps\\acc");
  f.UOrg.SetText("Other Org");
  // Request collects the form's answers. The company comes from setup.inf while the organization
  // is the typed one, and "dbServer" arrives as "DBSERVER".
  const install::InstallRequest request = f.Request();
  EXPECT_EQ(request.install_dir, "c:\\apps\\acc");
  EXPECT_EQ(request.source_folder, Source());
  EXPECT_EQ(request.software_name, "Accounts Manager");
  EXPECT_EQ(request.version, "Version 2.1");
  EXPECT_EQ(request.executable, "accounts.exe");
  EXPECT_EQ(request.company, "Example Ltd");
  EXPECT_EQ(request.user_name, "Jane Doe");
  EXPECT_EQ(request.organization, "Other Org");
  EXPECT_EQ(request.back_end_index, 3);
  EXPECT_EQ(request.server_name, "DBSERVER");
  EXPECT_EQ(request.registry_lines, (std::vector<std::string>{"Path=c:\\data", "Mode=fast"}));
  EXPECT_EQ(request.file_lines, (std::vector<std::string>{"1=%INSDIR%\\a.txt"}));

  // Reaching the files stage checks and shows Task2, keeps Task3 hidden and sets the main bar to
  // 75.
  f.Reach(install::kFilesRestored);
  EXPECT_TRUE(f.Task2.Checked() && f.Task2.Visible());
  EXPECT_FALSE(f.Task3.Visible());
  EXPECT_EQ(f.MainBar.Position(), 75);
  // Three files are written, but only the .ttf and .fon ones are expected as fonts, in that order,
  // and the same list fills FontListBox.
  Write("a.ttf", "x");
  Write("b.fon", "x");
  Write("c.txt", "x");
  const install::InstallServices services = f.Services();
  // Compared by address: the backup service is the form's own BackupFile1.
  EXPECT_EQ(&services.backup, &f.BackupFile1);
  EXPECT_EQ(services.font_files(Source()), (std::vector<std::string>{"a.ttf", "b.fon"}));
  EXPECT_EQ(f.FontListBox.Items(), (std::vector<std::string>{"a.ttf", "b.fon"}));
}

}  // namespace
