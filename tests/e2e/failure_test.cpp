// Failures a user can meet during the installation: the message shown, the wizard left on its
// last page with only "&Cancel" usable, and no restart offered.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "tests/common/dde_recorder.h"
#include "tests/e2e/scenario.h"
#include "tests/e2e/support.h"
#include "tests/e2e/wizard.h"

namespace e2e {
namespace {

// Reads the one error box of a failed installation and leaves through "&Cancel".
void ExpectFailure(Wizard& w, const std::string& text) {
  MsgBox box = w.WaitBox(120000);
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, "setup");
  Answer(box, "OK");
  EXPECT_EQ(w.Page(), 3);
  for (const char* b : {kPrev, kNext, kInstall}) EXPECT_FALSE(IsEnabled(w.Button(b))) << b;
  EXPECT_FALSE(IsVisible(w.Control("Registering ActiveX Controls")));
  EXPECT_NE(w.MainPercent(), "100 %");
  EXPECT_TRUE(w.Program().Running()) << "a failed installation does not end the program";
  w.Press(kCancel);
  Answer(w.WaitBox(), "Yes");
  EXPECT_TRUE(w.WaitEnd(15000));
}

TEST(Failure, DamagedArchiveHeaderIsAGuardedFailure) {
  const std::string dir = "c:\\e2edamaged";
  ForgetInstallation(dir);
  // Title length 100, then the file ends: the header cannot be read.
  Wizard w(HandmadeMedium("fail-header", std::string("\x64\x00\x00\x00TITLE", 9)));
  WalkToInstall(w, dir);
  ExpectFailure(w, "Registry Updation Errors !!");
  EXPECT_FALSE(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", "InstallPath").has_value())
      << "nothing of the registry stage may be written";
}

TEST(Failure, LeftoverInTheTemporaryFolderFailsTheLastStep) {
  const std::string dir = "c:\\e2eleftover";
  ForgetInstallation(dir);
  std::string medium = ScratchDir("fail-leftover");
  BuildMedium(medium);
  CreateDirectoryA("C:\\TEMP", nullptr);
  CreateDirectoryA("C:\\TEMP\\NWD", nullptr);
  WriteFile("C:\\TEMP\\NWD\\leftover.txt", "left by someone else\r\n");

  testsupport::DdeRecorder progman;  // keeps the prefix's own program manager from starting
  Wizard w(medium);
  WalkToInstall(w, dir);
  ExpectFailure(w, "I/O error 145.");
  // Everything before the removal of the folder was done; the archives were cleaned up.
  EXPECT_TRUE(FileExists(dir + "\\stock.exe"));
  EXPECT_EQ(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", "InstallPath").value_or(""), dir);
  EXPECT_FALSE(FileExists("C:\\TEMP\\NWD\\root.cab"));
  EXPECT_FALSE(FileExists("C:\\TEMP\\NWD\\engine.cab"));
  EXPECT_TRUE(FileExists("C:\\TEMP\\NWD\\leftover.txt"));
  RemoveTree("C:\\TEMP\\NWD");
}

bool KeepsEveryoneAce(const std::string& path) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (GetNamedSecurityInfoA(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
    return false;
  char* text = nullptr;
  bool kept = false;
  if (ConvertSecurityDescriptorToStringSecurityDescriptorA(
          sd, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr)) {
    kept = std::string(text).find("(A;OICI;FA;;;WD)") != std::string::npos;
    LocalFree(text);
  }
  LocalFree(sd);
  return kept;
}

// The installer runs elevated and restores into C:\TEMP\NWD, which any user can make before:
// a folder there that others may write into could have its archives swapped between the
// restore that writes them and the one that reads them. It fails like an unreadable archive.
TEST(Failure, ATemporaryFolderThatOthersMayWriteIntoIsRefused) {
  const std::string dir = "c:\\e2eplanted";
  ForgetInstallation(dir);
  std::string medium = ScratchDir("fail-planted");
  BuildMedium(medium);
  CreateDirectoryA("C:\\TEMP", nullptr);
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;OICI;FA;;;WD)",
                                                                   SDDL_REVISION_1, &sd, nullptr));
  SECURITY_ATTRIBUTES everyone{sizeof everyone, sd, FALSE};
  ASSERT_TRUE(CreateDirectoryA("C:\\TEMP\\NWD", &everyone));
  LocalFree(sd);
  if (!KeepsEveryoneAce("C:\\TEMP\\NWD")) {
    RemoveTree("C:\\TEMP\\NWD");
    GTEST_SKIP()
        << "this system keeps no descriptors of folders (Wine 8): the planted folder looks private";
  }

  Wizard w(medium);
  WalkToInstall(w, dir);
  ExpectFailure(w, "Registry Updation Errors !!");
  EXPECT_FALSE(FileExists("C:\\TEMP\\NWD\\root.cab")) << "nothing may be restored into it";
  EXPECT_FALSE(RegString(HKEY_LOCAL_MACHINE, "Software\\NWD", "InstallPath").has_value());
  RemoveTree("C:\\TEMP\\NWD");
}

}  // namespace
}  // namespace e2e
