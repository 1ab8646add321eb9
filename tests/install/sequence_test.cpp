// The whole installation sequence (sequence_fixture.h).
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "base/exception.h"
#include "install/install_paths.h"
#include "tests/install/sequence_fixture.h"

namespace {

using enginetest::Exists;
using enginetest::kTempFolder;
using enginetest::ReadFile;
using enginetest::Sequence;
using enginetest::WriteFile;

// Progress events FakeRun records up to the end of the registry stage: bar positions 30, 50 and 75
// with a "messages" after each step, "task 2" before 75, and one "restored 100" for each of the
// three archives restored (setup.cab, root.cab, engine.cab). Without archives the same list
// appears with the three "restored 100" entries removed.
const std::vector<std::string> kThroughRegistry = {
    "restored 100", "bar 30",   "messages", "restored 100", "bar 50",  "messages",
    "restored 100", "messages", "task 2",   "bar 75",       "messages"};

// A complete run adds the "task 3" stage at bar 88 after the registry.
std::vector<std::string> FullRun() {
  std::vector<std::string> events = kThroughRegistry;
  events.insert(events.end(), {"task 3", "bar 88", "messages"});
  return events;
}

TEST_F(Sequence, InstallsEverythingInOrderAndRemovesTheTemporaryFolder) {
  // The SOFTWARE key must already exist under the redirected HKLM, or the registry step fails as
  // the next tests show.
  ASSERT_TRUE(hklm->MakeKey("SOFTWARE"));
  MakeMedium();
  // The duration is only printed, never asserted.
  auto start = std::chrono::steady_clock::now();
  Install();
  std::cout << "[ sequence ] small medium installed in "
            << std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
                   .count()
            << " ms\n";

  EXPECT_EQ(run.events, FullRun());
  const std::string dir = run.request.install_dir;
  // The archive holds "restored exe", but the copy from the source folder comes later and
  // overwrites it.
  EXPECT_EQ(ReadFile(dir + "\\stock.exe"), "medium exe");  // the medium's copy wins
  EXPECT_EQ(ReadFile(dir + "\\mlengine\\idapi32.cfg"), "cfg");
  EXPECT_EQ(ReadFile(dir + "\\data\\stock.dat"), "listed");
  EXPECT_EQ(ReadFile(root / "sys\\ntwdblib.dll"), "n");
  // The .registered markers beside each library in the system folder are what this test takes as
  // proof of registration.
  EXPECT_TRUE(Exists(root / "sys\\oc30.dll.registered"));
  EXPECT_TRUE(Exists(root / "sys\\vcf132.ocx.registered"));
  EXPECT_TRUE(Exists(root / "desk\\software.lnk"));
  EXPECT_EQ(ReadFile(root / "fonts\\demo.fon"), "f");
  // Only NWD is removed on success; its parent C:\TEMP stays.
  EXPECT_FALSE(Exists(kTempFolder));
  EXPECT_TRUE(Exists("C:\\TEMP"));

  EXPECT_EQ(Product("InstallPath"), dir);
  // "Stock 2.1" and "dbhost" come from the FakeRun request, not from the fixture.
  EXPECT_EQ(Product("Application Name"), "Stock 2.1");
  EXPECT_EQ(Product("ServerName"), "dbhost");
  EXPECT_EQ(Product("Edition"), "Pro");
  EXPECT_EQ(enginetest::ReadString(hklm->Root(), "SOFTWARE\\Borland\\Database Engine", "DLLPATH"),
            dir + "\\mlengine");
  // The DDE server is the fixture's own recorder; a single execute carries the whole group command
  // block.
  std::vector<std::string> executes = progman.WaitForExecutes(1);
  ASSERT_EQ(executes.size(), 1u);
  EXPECT_NE(executes[0].find("[AddItem(" + dir + "\\stock.exe, \"Stock 2.1\")]\r\n"),
            std::string::npos);
}

TEST_F(Sequence, DamagedArchiveHeaderIsARegistryUpdationError) {
  ASSERT_TRUE(hklm->MakeKey("SOFTWARE"));
  // A two-byte setup.cab fails while its header is read, before any progress event or registry
  // write.
  WriteFile(root / "src\\setup.cab", "EC");
  try {
    Install();
    FAIL() << "no failure";
  } catch (const ECustomError& e) {
    EXPECT_EQ(e.Message(), "Registry Updation Errors !!");
  }
  EXPECT_TRUE(run.events.empty());
  EXPECT_FALSE(enginetest::KeyPresent(hklm->Root(), "Software\\NWD"));
  // Failing early leaves C:\TEMP\NWD in place, which the fixture destructor removes.
  EXPECT_TRUE(Exists(kTempFolder));  // no clean-up after a failure
  EXPECT_TRUE(Logged("its header is incomplete (shown as \"Registry Updation Errors !!\")"))
      << ReadFile(root / "install.log");
}

// Without setup.cab nothing is restored and that alone is no failure; the registry decides.
TEST_F(Sequence, RegistryFailuresBecomeRegistryUpdationErrorsAndUndoNothing) {
  // Each case names an HKLM root (volatile or not) and the keys made in it before the run.
  struct Case {
    const char* what;
    bool volatile_root;
    std::vector<std::pair<std::string, bool>> keys;  // made before the run, volatile or not
  } cases[] = {
      {"no SOFTWARE key", false, {}},
      {"keys cannot be made", true, {{"SOFTWARE", true}}},
  };
  for (const Case& c : cases) {
    // Reset before constructing the next override: otherwise the old destructor would run after
    // the new constructor and clear the new redirection.
    hklm.reset();
    hklm = std::make_unique<enginetest::HklmOverride>(c.volatile_root);
    for (auto& [key, is_volatile] : c.keys) ASSERT_TRUE(hklm->MakeKey(key, is_volatile));
    // Events accumulate in the fixture's run, so each case starts from an empty list.
    run.events.clear();
    try {
      Install();
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const ECustomError& e) {
      EXPECT_EQ(e.Message(), "Registry Updation Errors !!") << c.what;
    }
    // A missing archive raises no progress event.
    EXPECT_EQ(run.events, (std::vector<std::string>{"bar 30", "messages", "bar 50", "messages",
                                                    "messages", "task 2", "bar 75", "messages"}))
        << c.what;
    // The engine folder made before the failing registry step is not removed.
    EXPECT_TRUE(Exists(run.request.install_dir + "\\mlengine")) << c.what;
  }
  // Both cases write to the same log, so one read checks both messages.
  const std::string text = ReadFile(root / "install.log");
  EXPECT_NE(text.find("failed: SOFTWARE key does not exist."), std::string::npos) << text;
  // The second case's SOFTWARE key is volatile, so the Borland key beneath it cannot be created
  // and the log must carry that code.
  EXPECT_NE(text.find("cannot create key HKLM\\SOFTWARE\\Borland\\: error 1021"), std::string::npos)
      << "the volatile parent's code\n"
      << text;
}

TEST_F(Sequence, MissingSetupArchiveStillInstallsTheRest) {
  ASSERT_TRUE(hklm->MakeKey("SOFTWARE"));
  // With no medium, the controls must already be in the system folder for registration to find
  // them.
  for (const char* name : {"oc30.dll", "vcf132.ocx"}) {
    enginetest::CopyInto(enginetest::ExeFolder() + "\\regdlls\\ok\\" + name, root / "sys\\" + name);
  }
  Install();
  EXPECT_EQ(ReadFile(run.request.install_dir + "\\stock.exe"), "medium exe");
  // BackEnd is never set by the fixture; "SQL-WIN-95" is what the install writes on its own.
  EXPECT_EQ(Product("BackEnd"), "SQL-WIN-95");
  EXPECT_FALSE(Exists(kTempFolder));
}

TEST_F(Sequence, LeftoverFileInTheTemporaryFolderIsIoError145AfterEverythingElse) {
  ASSERT_TRUE(hklm->MakeKey("SOFTWARE"));
  // extra.txt is extracted into the temporary folder but nothing consumes or deletes it.
  MakeMedium({Stage("extra.txt", "left over")});
  try {
    Install();
    FAIL() << "no failure";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode, 145);
    EXPECT_EQ(e.Message(), "I/O error 145");
  }
  // Every stage completed; only the final removal of the temporary folder failed.
  EXPECT_EQ(run.events, FullRun());
  EXPECT_EQ(ReadFile(run.request.install_dir + "\\stock.exe"), "medium exe");
  EXPECT_TRUE(Exists(root / "fonts\\demo.fon"));
  EXPECT_TRUE(Exists(std::string(kTempFolder) + "\\extra.txt"));
  // The known files were deleted one by one; only the unknown one is left, so the folder cannot be
  // removed.
  EXPECT_FALSE(Exists(std::string(kTempFolder) + "\\root.cab"));
  EXPECT_FALSE(Exists(std::string(kTempFolder) + "\\logow.nwd"));
  EXPECT_TRUE(Logged("cannot remove C:\\TEMP\\NWD: error 145")) << ReadFile(root / "install.log");
}

TEST_F(Sequence, FailedControlRegistrationStopsWithItsOwnMessage) {
  ASSERT_TRUE(hklm->MakeKey("SOFTWARE"));
  // StageLibraries then copies regdlls\fail\oc30.dll, whose registration fails.
  oc30_kind = "fail";
  MakeMedium();
  try {
    Install();
    FAIL() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "OLE error a0041234");
  }
  // The whole progress sequence ran, so registration comes after the task 3 stage.
  EXPECT_EQ(run.events, FullRun());
  EXPECT_FALSE(Exists(root / "sys\\vcf132.ocx.registered"));  // not tried after oc30.dll
  EXPECT_FALSE(Exists(root / "desk\\software.lnk"));
  EXPECT_FALSE(Exists(root / "fonts\\demo.fon"));
  // Still the archive's copy: the medium copy that overwrites it comes after control registration.
  EXPECT_EQ(ReadFile(run.request.install_dir + "\\stock.exe"), "restored exe");
  EXPECT_TRUE(Exists(std::string(kTempFolder) + "\\root.cab"));  // no clean-up
  EXPECT_TRUE(Logged("oc30.dll failed: OLE error a0041234")) << ReadFile(root / "install.log");
}

// For a UNC path the drive is \\server\share; a path starting at a root backslash has an empty
// drive, so its temporary folder is "\TEMP\NWD".
TEST(InstallPaths, DriveTempAndEngineFolders) {
  struct Case {
    const char *dir, *drive, *temp, *engine;
  } cases[] = {
      {"c:\\stock", "c:", "c:\\TEMP\\NWD", "c:\\stock\\mlengine"},
      {"D:", "D:", "D:\\TEMP\\NWD", "D:\\mlengine"},  // a drive root, its "\\" removed
      {"\\\\srv\\share\\app", "\\\\srv\\share", "\\\\srv\\share\\TEMP\\NWD",
       "\\\\srv\\share\\app\\mlengine"},
      {"\\\\srv\\share", "\\\\srv\\share", "\\\\srv\\share\\TEMP\\NWD", "\\\\srv\\share\\mlengine"},
      {"\\stock", "", "\\TEMP\\NWD", "\\stock\\mlengine"},  // the current drive
  };
  for (const Case& c : cases) {
    EXPECT_EQ(install::ExtractFileDrive(c.dir), c.drive) << c.dir;
    EXPECT_EQ(install::TempFolder(c.dir), c.temp) << c.dir;
    EXPECT_EQ(install::EngineFolder(c.dir), c.engine) << c.dir;
  }
}

}  // namespace
