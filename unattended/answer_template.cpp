// The answer-file template and check of cabtool, in a unit of their own so that setup.exe,
// which never writes or checks a template, does not carry them.
#include "unattended/answers.h"

namespace unattended {

std::string AnswerTemplate(const IniFile& inf) {
  std::string out =
      "; Answers for an unattended installation: setup /verysilent /answers=THIS_FILE\n"
      "; Switches on the command line override these answers. Remove the ';' of a line to\n"
      "; give its answer; a missing answer takes the proposal of setup.inf shown here.\n"
      "[Answers]\n";
  const std::vector<std::string> keys = SoftwareKeys(inf);
  out += "; software: one of " + Joined(keys) + (keys.size() == 1 ? " (the only one)" : "") + "\n";
  out += (keys.size() == 1 ? ";" : "") + std::string("software=") +
         (keys.empty() ? "" : keys.front()) + "\n";
  for (const std::string& key : keys) {
    const std::string setup = key + "_Setup";
    out += "; proposals for " + key + " (" + inf.ReadString(setup, "Software", "") + "):\n";
    out += ";user=" + inf.ReadString(setup, "RegisteredTo", "") + "\n";
    out += ";org=" + inf.ReadString(setup, "Company", "") + "\n";
    out += ";server=" + inf.ReadString(setup, "ServerName", "") + "\n";
    out += ";dir=" + inf.ReadString(setup, "InstallDirectory", "") + "\n";
  }
  out += "; backend: paradox, access, interbase or sql (the proposal)\n";
  out += ";backend=sql\n";
  return out;
}

std::vector<std::string> CheckAnswers(const IniFile& inf, const IniFile& answers) {
  std::vector<std::string> problems;
  if (!answers.SectionExists(kAnswersSection)) return {"no [Answers] section"};
  try {
    // The current folder is the machine's; a placeholder shows only whether one is needed.
    Resolve(inf, ReadAnswerFile(answers), "", "(current folder)", AsciiTextCase());
  } catch (const Exception& e) {
    problems.push_back(e.Message());
  }
  return problems;
}

}  // namespace unattended
