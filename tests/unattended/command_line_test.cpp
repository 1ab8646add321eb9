// The switches: spelling, values, quoting, and the refusals that end a run with exit code 2.
#include "unattended/command_line.h"

#include <gtest/gtest.h>

namespace unattended {
namespace {

// Blanks and tabs alone count as no switches: the run is the interactive wizard, and restart is
// asked about.
TEST(CommandLine, NoSwitchesIsTheWizardAsBefore) {
  for (const char* text : {"", "   ", "\t"}) {
    Options o = ParseCommandLine(text);
    EXPECT_FALSE(o.any);
    EXPECT_EQ(o.mode, Mode::Wizard);
    EXPECT_EQ(o.EffectiveRestart(), RestartPolicy::Ask);
  }
}

// Quotes group blanks into one argument and are removed. Inside quotes, "" stands for one quote. A
// backslash before the closing quote stays literal, so a folder ending in "\" survives.
TEST(CommandLine, SplitsOnBlanksWithQuotesGrouping) {
  using V = std::vector<std::string>;
  const struct {
    const char* text;
    V args;
  } cases[] = {
      {"/a /b", V{"/a", "/b"}},
      {"  /a\t\t/b  ", V{"/a", "/b"}},
      {"/dir=\"c:\\My Apps\\stock\"", V{"/dir=c:\\My Apps\\stock"}},
      {"\"/user=Ann Smith\" /silent", V{"/user=Ann Smith", "/silent"}},
      {"/dir=\"c:\\My Folder\\\" /silent", V{"/dir=c:\\My Folder\\", "/silent"}},  // "\" stays
      {"/org=\"Say \"\"Hi\"\"\"", V{"/org=Say \"Hi\""}},
      {"/user=\"\"", V{"/user="}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitArguments(c.text), c.args) << c.text;
  // A quote left open to the end of the line is refused instead of running to the end.
  EXPECT_THROW(SplitArguments("/user=\"Ann"), EBadCommandLine);
}

// Switch names ignore case and may start with "/" or "-", while every value is passed on exactly
// as typed.
TEST(CommandLine, SwitchesAreCaseInsensitiveWithSlashOrDash) {
  Options o = ParseCommandLine(
      "-VerySilent /USER=Ann /Org=Acme -backend=SQL /Server=db01 "
      "/DIR=C:\\Stock /software=stock /LOG=c:\\s.log -Restart=Yes "
      "/answers=a.ini /Media=e:\\disks");
  EXPECT_TRUE(o.any);
  EXPECT_EQ(o.mode, Mode::VerySilent);
  EXPECT_EQ(o.answers.user, "Ann");  // values keep their case: the engine's rules decide
  EXPECT_EQ(o.answers.org, "Acme");
  EXPECT_EQ(o.answers.backend, "SQL");
  EXPECT_EQ(o.answers.server, "db01");
  EXPECT_EQ(o.answers.dir, "C:\\Stock");
  EXPECT_EQ(o.answers.software, "stock");
  EXPECT_EQ(o.log, "c:\\s.log");
  EXPECT_EQ(o.answers_file, "a.ini");
  EXPECT_EQ(o.media, "e:\\disks");
  EXPECT_EQ(o.EffectiveRestart(), RestartPolicy::Yes);
}

// The checks cover how mode and restart defaults combine: the default restart policy depends on
// the mode, and an explicit /restart replaces it.
TEST(CommandLine, ModesAndRestartDefaults) {
  EXPECT_EQ(ParseCommandLine("/silent").mode, Mode::Silent);
  EXPECT_EQ(ParseCommandLine("/silent").EffectiveRestart(), RestartPolicy::No);
  // Given both /verysilent and /silent in this order, the stronger mode is expected.
  EXPECT_EQ(ParseCommandLine("/verysilent /silent").mode, Mode::VerySilent);
  EXPECT_EQ(ParseCommandLine("/log=x.log").mode, Mode::Wizard);
  EXPECT_EQ(ParseCommandLine("/log=x.log").EffectiveRestart(), RestartPolicy::Ask);
  EXPECT_EQ(ParseCommandLine("/silent /restart=ask").EffectiveRestart(), RestartPolicy::Ask);
  EXPECT_TRUE(ParseCommandLine("/?").help);
  EXPECT_TRUE(ParseCommandLine("-HELP").help);
  const Options removal = ParseCommandLine("/Uninstall /verysilent");
  EXPECT_TRUE(removal.uninstall && removal.any);
  EXPECT_EQ(removal.mode, Mode::VerySilent);
  EXPECT_FALSE(ParseCommandLine("/silent").uninstall);
  EXPECT_EQ(ParseCommandLine("/cleanup=\"c:\\my app\"").cleanup, "c:\\my app");
  // An empty answer is an answer; the wizard's check refuses it later.
  EXPECT_EQ(ParseCommandLine("/user=").answers.user, "");
}

// Each message names the switch or argument at fault and whether a value was missing or not
// allowed. An empty value after "=" counts as missing for the switches shown here.
TEST(CommandLine, RefusalsNameTheArgument) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"/quiet", "Unknown switch /quiet"},
      {"/media=", "/media needs a value"},
      {"stock", "Unexpected argument \"stock\" (switches start with /)"},
      {"/", "Unexpected argument \"/\" (switches start with /)"},
      {"/silent=yes", "/silent takes no value"},
      {"/user", "/user needs a value: /user=..."},
      {"/log=", "/log needs a value"},
      {"/uninstall=c:\\stock", "/uninstall takes no value"},
      {"/cleanup=", "/cleanup needs a value"},
      {"/restart=later", "/restart takes no, yes or ask, not \"later\""},
  };
  for (const auto& c : cases) {
    try {
      ParseCommandLine(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const EBadCommandLine& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
    }
  }
}

}  // namespace
}  // namespace unattended
