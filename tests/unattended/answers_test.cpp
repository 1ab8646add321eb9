// Answers as the wizard takes them: setup.inf's proposals, the edits' case, the trailing "\",
// the wizard's checks and texts, and the answer file with its template.
#include "unattended/answers.h"

#include <gtest/gtest.h>

#include <cctype>

namespace unattended {
namespace {

// Two softwares are offered. STOCK proposes every answer, and its InstallDirectory ends in "\".
// LEDGER has no RegisteredTo and no Company, which the refusal tests below rely on.
const char kInf[] =
    "[Softwares]\n"
    "Stock Keeper=STOCK\n"
    "Ledger Lite=LEDGER\n"
    "[STOCK_Setup]\n"
    "Software=Stock Keeper\nVersion=Version 2.1\nCompany=Example Traders Ltd\n"
    "Executable=stock.exe\nInstallDirectory=C:\\Stock\\\nRegisteredTo=Ann Smith\n"
    "ServerName=db01\n"
    "[STOCK_Registry]\nEdition=Standard\n"
    "[STOCK_Files]\n1=%INSDIR%\\data\\stock.dat\n"
    "[LEDGER_Setup]\n"
    "Software=Ledger Lite\nVersion=1.0\nExecutable=ledger.exe\n";

// The case rules Resolve applies to names, servers and folders come from this object. The tests
// use plain ASCII conversion so that the results do not depend on the machine's locale.
const TextCase kAscii = AsciiTextCase();

// The medium path becomes the request's source folder. The system path is what an install
// directory falls back to when neither an answer nor a proposal gives one, as the one-software
// test shows.
Resolved ResolveIn(const std::string& inf, const Answers& a) {
  return Resolve(IniFile::FromText(inf), a, "z:\\medium\\", "c:\\Windows\\System32", kAscii);
}

// This returns the message of an EBadCommandLine, or "<accepted>" if Resolve returned normally.
// Any other exception passes through and fails the calling test.
std::string RefusalOf(const std::string& inf, const Answers& a) {
  try {
    ResolveIn(inf, a);
  } catch (const EBadCommandLine& e) {
    return e.Message();
  }
  return "<accepted>";
}

// The expected values show the edits' rules applied to the proposals. The server is put in upper
// case, and the folder is put in lower case with its trailing "\" dropped: "C:\Stock\" becomes
// "c:\stock".
TEST(Answers, MissingAnswersTakeTheProposalsAsTheEditsShowThem) {
  Answers a;
  a.software = "stock";  // the key matches without regard to case
  Resolved r = ResolveIn(kInf, a);
  EXPECT_EQ(r.software_key, "STOCK");
  const install::InstallRequest& q = r.request;
  EXPECT_EQ(q.software_name, "Stock Keeper");
  EXPECT_EQ(q.version, "Version 2.1");
  EXPECT_EQ(q.user_name, "Ann Smith");
  EXPECT_EQ(q.organization, "Example Traders Ltd");  // the company is the proposal
  EXPECT_EQ(q.company, "Example Traders Ltd");
  EXPECT_EQ(q.executable, "stock.exe");
  EXPECT_EQ(q.back_end_index, 3);
  EXPECT_EQ(q.server_name, "DB01");
  EXPECT_EQ(q.install_dir, "c:\\stock");
  EXPECT_EQ(q.source_folder, "z:\\medium\\");
  EXPECT_EQ(q.registry_lines, std::vector<std::string>{"Edition=Standard"});
  EXPECT_EQ(q.file_lines, std::vector<std::string>{"1=%INSDIR%\\data\\stock.dat"});
  EXPECT_EQ(q.software_key, "STOCK");
  EXPECT_FALSE(q.uninstall);  // no "Uninstall" entry: nothing is recorded
}

// The opt-in is read as check-inf reads it: Yes in any case; a typing error counts as No.
TEST(Answers, UninstallOptionOfTheChosenSoftware) {
  // Surrounding blanks are trimmed and case is ignored, so " yes " and "YES" count as Yes.
  // Anything else, including the empty value and the typo "Yse", counts as No.
  const std::pair<const char*, bool> cases[] = {{"Yes", true}, {"YES", true}, {" yes ", true},
                                                {"No", false}, {"", false},   {"Yse", false}};
  for (const auto& [value, wanted] : cases) {
    std::string text = kInf;
    // 15 is the length of "[LEDGER_Setup]\n", so the Uninstall line is inserted directly after
    // that section header.
    text.replace(text.find("[LEDGER_Setup]\n") + 15, 0, std::string("Uninstall=") + value + "\n");
    Answers a;
    a.software = "LEDGER";
    a.dir = "c:\\ledger";
    a.user = "Bo";
    EXPECT_EQ(ResolveIn(text, a).request.uninstall, wanted) << value;
  }
}

TEST(Answers, GivenAnswersGoThroughTheEditsRules) {
  // The fields in order are software, user, org, backend, server and dir. An empty org stays empty
  // instead of taking the proposal. Both trailing backslashes of the directory are removed before
  // it is put in lower case.
  Answers a{"STOCK", "Bo", "", "paradox", "server 2", "D:\\Apps\\Stock\\\\"};
  const install::InstallRequest q = ResolveIn(kInf, a).request;
  EXPECT_EQ(q.user_name, "Bo");
  EXPECT_EQ(q.organization, "");
  EXPECT_EQ(q.back_end_index, 0);
  EXPECT_EQ(q.server_name, "SERVER 2");
  EXPECT_EQ(q.install_dir, "d:\\apps\\stock");
}

TEST(Answers, BackEndNamesAndIndexes) {
  const struct {
    const char* text;
    int index;
  } cases[] = {{"paradox", 0}, {"Access", 1}, {"INTERBASE", 2}, {"sql", 3},
               {"0", 0},       {"1", 1},      {"2", 2},         {"3", 3}};
  for (const auto& c : cases) EXPECT_EQ(ParseBackEnd(c.text), c.index) << c.text;
  // Only the four names in any case, or a single digit 0 to 3, are accepted. "03" is refused even
  // though its number is in range.
  for (const char* bad : {"4", "-1", "oracle", "", "03"})
    EXPECT_THROW(ParseBackEnd(bad), EBadCommandLine) << bad;
}

TEST(Answers, TheWizardsChecksWithItsTexts) {
  Answers none;
  // The hint lists the keys in the order [Softwares] gives them.
  EXPECT_EQ(RefusalOf(kInf, none), "Select a Software to Install (/software=STOCK, LEDGER)");
  Answers other;
  other.software = "PAYROLL";
  EXPECT_EQ(RefusalOf(kInf, other),
            "Select a Software to Install (\"PAYROLL\" is not offered; /software=STOCK, LEDGER)");
  Answers ledger;
  ledger.software = "LEDGER";  // no RegisteredTo: the name box stays empty
  EXPECT_EQ(RefusalOf(kInf, ledger), "User Name is required");
  // The directory is two backslashes, which trimming leaves empty. So it fails as missing, even
  // though a value was given.
  Answers no_dir{"STOCK", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "\\\\"};
  EXPECT_EQ(RefusalOf(kInf, no_dir), "Installation Path is required");
  Answers bad_colour;
  // No software is named here, but the file offers only one, so that one is chosen and its bad
  // FromColor is the refusal.
  EXPECT_EQ(RefusalOf("[Softwares]\nA=A\n[A_Setup]\nSoftware=A\nRegisteredTo=x\nFromColor=clPink\n",
                      bad_colour),
            "'clPink' is not a valid integer value");
}

TEST(Answers, OneSoftwareNeedsNoKeyAndNoDirectoryMeansTheCurrentFolder) {
  const std::string inf = "[Softwares]\nOnly=ONE\n[ONE_Setup]\nSoftware=One\nRegisteredTo=Me\n";
  const install::InstallRequest q = ResolveIn(inf, Answers{}).request;
  EXPECT_EQ(q.software_name, "One");
  EXPECT_EQ(q.install_dir, "c:\\windows\\system32");
}

TEST(Answers, FileAnswersAreOverriddenBySwitches) {
  // Answer-file keys are matched without regard to case (user, backend). An unknown key such as
  // "usr" refuses the whole file instead of being ignored.
  IniFile file = IniFile::FromText("[Answers]\nSoftware=LEDGER\nuser=Bo Lind\nbackend=access\n");
  Answers from_file = ReadAnswerFile(file);
  Answers switches;
  switches.user = "Cy";
  switches.dir = "c:\\x";
  // Merge takes each field from the switches when they set it and from the file otherwise. A field
  // that neither sets, here org, stays without a value.
  Answers merged = Merge(from_file, switches);
  EXPECT_EQ(merged.software, "LEDGER");
  EXPECT_EQ(merged.user, "Cy");
  EXPECT_EQ(merged.backend, "access");
  EXPECT_EQ(merged.dir, "c:\\x");
  EXPECT_FALSE(merged.org.has_value());

  EXPECT_THROW(ReadAnswerFile(IniFile::FromText("[Answers]\nusr=Bo\n")), EBadCommandLine);
}

TEST(Answers, TemplateRoundTrip) {
  IniFile inf = IniFile::FromText(kInf);
  const std::string tmpl = AnswerTemplate(inf);
  // As written, the template chooses the first software and takes its proposals.
  EXPECT_TRUE(CheckAnswers(inf, IniFile::FromText(tmpl)).empty()) << tmpl;
  EXPECT_NE(tmpl.find(";user=Ann Smith\n"), std::string::npos);
  // Choosing the software without a registered user shows the check that fails.
  EXPECT_EQ(CheckAnswers(inf, IniFile::FromText(tmpl + "software=LEDGER\n")).size(), 0u)
      << "the first software= line wins, as in setup.inf";
  std::string ledger = tmpl;
  // 14 is the length of "software=STOCK", so the template's own choice is replaced by LEDGER.
  ledger.replace(ledger.find("software=STOCK"), 14, "software=LEDGER");
  EXPECT_EQ(CheckAnswers(inf, IniFile::FromText(ledger)),
            std::vector<std::string>{"User Name is required"});
  EXPECT_EQ(CheckAnswers(inf, IniFile::FromText("[Other]\n")),
            std::vector<std::string>{"no [Answers] section"});
}

}  // namespace
}  // namespace unattended
