// check-inf judges setup.inf as the installer will: each bad file must give its error, and the
// sound ones none, so that "medium" refuses exactly the media the installer would reject.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/cabtool/medium_check.h"
#include "tools/cabtool/commands.h"
#include "writer_test_support.h"

namespace {

namespace fs = std::filesystem;
using writer_test::run_command;

// The colours "clred" and "$000080" are forms the installer accepts. Three file lines are given,
// yet only two names are expected in listed_files.
const std::string kGood =
    "[Softwares]\nStock=SW1\n"
    "[SW1_Setup]\nSoftware=Stock Manager\nVersion=Version 1.0\nExecutable=stock.exe\n"
    "FromColor=clred\nToColor=$000080\n"
    "[SW1_Files]\n1=%INSDIR%\\data\\stock.dat\n2=%sysdir%\\stockrt.dll\n3=c:\\x\\stock.dat\n";

// Only findings marked as errors are collected, one per line, for use in failure messages and
// substring checks.
std::string Errors(const cabtool::InfReport& r) {
  std::string all;
  for (const auto& f : r.findings)
    if (f.error) all += f.text + "\n";
  return all;
}

TEST(CheckInfTest, SoundFileHasNoErrors) {
  const auto r = cabtool::check_inf(IniFile::FromText(kGood), std::nullopt);
  EXPECT_EQ(r.errors(), 0) << Errors(r);
  ASSERT_EQ(r.softwares.size(), 1u);
  EXPECT_EQ(r.softwares[0].key, "SW1");
  EXPECT_EQ(r.softwares[0].listed_files, (std::vector<std::string>{"stock.dat", "stockrt.dll"}));
}

TEST(CheckInfTest, BadFilesGiveTheInstallersReasons) {
  struct Case {
    const char* what;
    std::string text;
    // A case with an expected text must give exactly one error containing it. An empty expected
    // text means the file must give no error at all.
    const char* expected;  // a part of the one error
  } cases[] = {
      {"no Softwares", "[Other]\na=b\n", "lists no software"},
      {"empty Softwares", "[Softwares]\nExtra=\n", "lists no software"},
      {"blank Software", "[Softwares]\nA=K\n[K_Setup]\nSoftware=   \n",
       "\"Software\" of [K_Setup] is blank"},
      {"missing Setup section", "[Softwares]\nA=K\n", "is blank"},
      {"empty FromColor", kGood + "[SW2_Setup]\nSoftware=S\nFromColor=\n" + "[softwares]\n",
       ""},  // repeated [Softwares] block unseen: SW2 is not offered, so no error
      {"bad colour", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\nFromColor=red\n",
       "\"FromColor\": 'red' is not a valid integer value."},
      {"empty colour", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\nToColor=\n",
       "\"ToColor\": '' is not a valid integer value."},
      {"bare file name", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\n[K_Files]\n5=readme.txt\n",
       "readme.txt would stop the installation with \"Unable to create directory\""},
      {"relative folder", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\n[K_Files]\n6=data\\x.dat\n",
       "data\\x.dat would stop"},
      {"only empty values", "[Softwares]\nNoKey=\"\"\nA=\n", "lists no software"},
      {"empty key still works", "[Softwares]\nA==\n[_Setup]\nSoftware=S\n", ""},
      {"Uninstall yes", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\nUninstall=yes\n", ""},
      {"Uninstall No", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\nUninstall=No\n", ""},
      {"Uninstall typo", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\nUninstall=Yse\n",
       "\"Uninstall\" of [K_Setup] is \"Yse\", neither Yes nor No"},
      {"Uninstall true", "[Softwares]\nA=K\n[K_Setup]\nSoftware=S\nUninstall=1\n",
       "neither Yes nor No"},
  };
  for (const Case& c : cases) {
    const auto r = cabtool::check_inf(IniFile::FromText(c.text), std::nullopt);
    if (std::string(c.expected).empty()) {
      EXPECT_EQ(r.errors(), 0) << c.what << ": " << Errors(r);
      continue;
    }
    EXPECT_EQ(r.errors(), 1) << c.what << ": " << Errors(r);
    EXPECT_NE(Errors(r).find(c.expected), std::string::npos) << c.what << ": " << Errors(r);
  }
}

// Each quirk here gives a warning and no error. The lower-case [k_files] is seen as a repeat of
// [K_Files], and its line is reported as appearing again.
TEST(CheckInfTest, WarningsForQuirksTheInstallerAccepts) {
  const auto r = cabtool::check_inf(
      IniFile::FromText("[Softwares]\nA=K\n[K_Setup]\nSoftware=S\n"
                        "[K_Files]\n3=%INSDIR%stock.ini\n7=ab\\x.dat\n[k_files]\n8=readme.txt\n"),
      std::nullopt);
  EXPECT_EQ(r.errors(), 0) << Errors(r);
  std::string warnings;
  for (const auto& f : r.findings) warnings += f.text + "\n";
  EXPECT_NE(warnings.find("no \"\\\" after %INSDIR%"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("ab\\x.dat is relative"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("[k_files] appears again"), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("\"Executable\" of [K_Setup] is empty"), std::string::npos) << warnings;
}

// Each test gets a scratch folder holding kGood as setup.inf and an empty "files" folder for the
// --files checks.
class CheckInfCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "files");
    std::ofstream(dir_ / "setup.inf") << kGood;
  }
  // The setup.inf path is appended after the given options, so every call names that file last.
  int Run(std::vector<std::string> args) {
    args.push_back((dir_ / "setup.inf").string());
    return run_command("check-inf", args);
  }
  test_common::ScratchFolder scratch_{"check_inf"};
  const fs::path dir_ = scratch_.root();
};

TEST_F(CheckInfCommandTest, MissingListedFilesAreErrorsAndMissingExecutablesWarnings) {
  const std::string files = (dir_ / "files").string();
  // Exit code 0 means no errors. 1 means errors were found, such as listed files missing from
  // --files or a file that cannot be read. 2 means the arguments were wrong.
  EXPECT_EQ(Run({"--quiet"}), 0);
  EXPECT_EQ(Run({"--quiet", "--files", files}), 1);    // stock.dat, stockrt.dll missing
  // Listed files are looked up without regard to case, so STOCK.DAT satisfies stock.dat.
  std::ofstream(dir_ / "files" / "STOCK.DAT") << "x";  // found without regard to case
  std::ofstream(dir_ / "files" / "stockrt.dll") << "x";
  EXPECT_EQ(Run({"--quiet", "--files", files}), 0);  // stock.exe missing: a warning only
  const auto r = cabtool::check_inf(IniFile::FromText(kGood), files);
  // With both listed files present, the missing executable is the only finding left, and it is a
  // warning.
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_NE(r.findings[0].text.find("stock.exe"), std::string::npos);
}

TEST_F(CheckInfCommandTest, UsageAndUnreadableFile) {
  // A missing file argument or an unknown option is a usage error with code 2. --help alone
  // succeeds.
  EXPECT_EQ(cabtool::run_cabtool({"check-inf"}), 2);
  EXPECT_EQ(run_command("check-inf", {"--bogus", "x.inf"}), 2);
  EXPECT_EQ(run_command("check-inf", {"--help"}), 0);
  EXPECT_EQ(run_command("check-inf", {(dir_ / "none.inf").string()}), 1);
  EXPECT_EQ(Run({"--files", (dir_ / "nofolder").string()}), 1);
}

// A folder given as the file once surfaced as a stream library's "underflow error".
TEST_F(CheckInfCommandTest, AnUnreadableFileIsNamedWithTheReason) {
  // The message names the program, the path and the reason on stderr, for a folder as well as for
  // a missing file.
  const struct {
    fs::path path;
    const char* reason;
  } cases[] = {
      {dir_ / "files", "is a folder, not a file"},
      {dir_ / "none.inf", "does not exist"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_command("check-inf", {c.path.string()}), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "cabtool: Cannot read the setup information file: " + c.path.string() + " " +
                        c.reason + "\n");
  }
}

}  // namespace
