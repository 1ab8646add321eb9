// CompLabelDblClick: the template sample.inf, new or over an existing file, and a folder
// that cannot be written.
#include <fstream>
#include <sstream>

#include "app/sample_template.h"
#include "inf/ini_file.h"
#include "tests/app/wizard_fixture.h"

namespace {

using SampleFileTest = WizardTest;

// Read in binary so the CR LF line ends reach IniFile unchanged.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A double click sent to the label's window writes sample.inf into the source folder and shows an
// mtCustom message.
TEST_F(SampleFileTest, DoubleClickWritesTheTemplateAndSaysToRenameIt) {
  Medium(kTwoSoftwares);
  TForm1& f = Create();
  SendMessageA(f.CompLabel.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Rename sample.inf to setup.inf"});
  EXPECT_EQ(dialogs.shown[0].type, ui::TMsgDlgType::mtCustom);

  IniFile ini = IniFile::FromText(ReadFile(folder_ / "sample.inf"));
  EXPECT_EQ(
      ini.ReadSectionNames(),
      (std::vector<std::string>{"Softwares", "SW1_Setup", "SW1_Registry", "SW1_Files", "Remarks"}));
  EXPECT_EQ(ini.ReadSection("SW1_Setup"),
            (std::vector<std::string>{"Software", "Version", "RegisteredTo", "Company",
                                      "InstallDirectory", "Executable", "ServerName", "FromColor",
                                      "ToColor", "Provider"}));
  EXPECT_EQ(ini.ReadSection("SW1_Registry"), std::vector<std::string>{"AnyKey"});
  // Every template entry is read back. The "<absent>" default makes a missing entry fail, and the
  // entry name labels it.
  for (const TemplateEntry& entry : kSampleTemplate)
    EXPECT_EQ(ini.ReadString(entry.section, entry.name, "<absent>"), entry.value) << entry.name;
  EXPECT_EQ(ini.ReadString("SW1_Setup", "Version", ""),
            "Version no. (keep the word Version, eg.: Version 1.0)");
  EXPECT_EQ(ini.ReadString("Remarks", "Info", ""),
            "%INSDIR% is install dir., %WINDIR% is windows dir., %SYSDIR% is system dir.");
}

// Writing over an existing sample keeps unrelated sections and keys. Template keys overwrite their
// namesakes, and the file's own first section stays first.
TEST_F(SampleFileTest, AnExistingSampleKeepsItsOtherEntries) {
  Medium(kTwoSoftwares);
  Write("sample.inf", "[Mine]\r\nKeep=me\r\n[SW1_Setup]\r\nSoftware=Old\r\nOwn=entry\r\n");
  TForm1& f = Create();
  f.CompLabelDblClick();
  IniFile ini = IniFile::FromText(ReadFile(folder_ / "sample.inf"));
  EXPECT_EQ(ini.ReadString("Mine", "Keep", ""), "me");
  EXPECT_EQ(ini.ReadString("SW1_Setup", "Own", ""), "entry");
  EXPECT_EQ(ini.ReadString("SW1_Setup", "Software", ""), "Software Description");
  EXPECT_EQ(ini.ReadSectionNames().front(), "Mine");
}

TEST_F(SampleFileTest, TheRenamedTemplateOffersItsOneSoftware) {
  Medium(kTwoSoftwares);
  // The form is reset before the files are swapped, so the next Create reads the renamed template.
  Create().CompLabelDblClick();
  form.reset();
  // The setup.inf from Medium is removed first, so the template alone becomes setup.inf.
  std::filesystem::remove(folder_ / "setup.inf");
  std::filesystem::rename(folder_ / "sample.inf", folder_ / "setup.inf");
  TForm1& f = Create();
  // The template's single software appears as item "Software 1=SW1". Its header and version labels
  // show the template's placeholder texts.
  EXPECT_EQ(f.SIGroup.Items(), std::vector<std::string>{"Software 1=SW1"});
  EXPECT_EQ(f.HLabel1.Caption(), "Software Description");
  EXPECT_EQ(f.VLabel1.Caption(), "Version no. (keep the word Version, eg.: Version 1.0)");
  EXPECT_EQ(f.UName.Text(), "");
  EXPECT_EQ(f.UOrg.Text(), "");
  EXPECT_EQ(f.FountainFill1.FromColor(), 0x00FF0000u);
  EXPECT_EQ(f.FountainFill1.ToColor(), 0x00000000u);
  EXPECT_EQ(f.RegMemo.Lines(), std::vector<std::string>{"AnyKey=AnyValue"});
  f.MLSetupBook.SetPageIndex(2);
  EXPECT_EQ(f.InstDirPath.Text(), "c:\\directory");
}

TEST_F(SampleFileTest, AnUnwritableSampleIsReportedWithItsPath) {
  Medium(kTwoSoftwares);
  // A folder named sample.inf cannot be written as a file, so the message names the full path and
  // ends with a full stop.
  std::filesystem::create_directories(folder_ / "sample.inf");  // a folder cannot take entries
  TForm1& f = Create();
  SendMessageA(f.CompLabel.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"Unable to write to " + Source() + "sample.inf."});
}

}  // namespace
