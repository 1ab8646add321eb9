// cabtool answers: an answer-file template for setup.exe's silent modes, and the check of a
// filled one with the installer's own rules.
#include <cstdio>

#include "inf/ini_file.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/options.h"
#include "unattended/answers.h"

namespace cabtool {
namespace {

const char kUsage[] =
    "usage: cabtool answers SETUP.INF               print a commented answer-file template\n"
    "       cabtool answers --check FILE SETUP.INF  check a filled answer file\n"
    "\n"
    "The answer file is read by 'setup /verysilent /answers=FILE'. The check applies the\n"
    "wizard's rules (software chosen, name and directory given, back end known); the\n"
    "installation directory's default (the current folder) is the machine's and not judged.\n"
    "\n"
    "Exit status: 0 the answers would install, 1 they would not or a file is unreadable,\n"
    "2 bad usage.\n";

// Turns a failed IniFile::Load into an Exception whose text says which of the two files could not
// be read and why.
IniFile LoadOrFail(const std::string& path, const char* what) {
  std::string problem;
  auto ini = IniFile::Load(path, &problem);
  if (!ini) throw Exception(std::string("Cannot read the ") + what + ": " + problem);
  return *ini;
}

// Exactly one positional SETUP.INF is required. Without --check, the template goes to stdout and
// the run succeeds. With --check, each problem is printed to stderr after the answer file's path,
// and success means the problem list was empty. The usage text gives exit status 0 or 1
// accordingly.
bool body(const std::vector<std::string>& args) {
  const Options opts(args, {"check"}, {});
  if (opts.positional().size() != 1) throw UsageError("one SETUP.INF is needed");
  const IniFile inf = LoadOrFail(opts.positional()[0], "setup information file");
  const auto check = opts.value("check");
  if (!check) {
    std::fputs(unattended::AnswerTemplate(inf).c_str(), stdout);
    return true;
  }
  const auto problems = unattended::CheckAnswers(inf, LoadOrFail(*check, "answer file"));
  for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", check->c_str(), p.c_str());
  if (problems.empty()) std::printf("%s: the answers would install\n", check->c_str());
  return problems.empty();
}

}  // namespace

// Registered under the name "answers", together with its one-line summary, its usage text and its
// body.
extern const Command kAnswersCommand{
    "answers", "write or check an answer file for a silent install", kUsage, body};

}  // namespace cabtool
