// cabtool: builds, lists, tests and extracts the installer's archives.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "setup_version.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/medium_commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* summary;
};

// One line per command.
const Command kCommands[] = {
    {"list", cabtool::cmd_list, "show the files of an archive"},
    {"test", cabtool::cmd_test, "decode a whole archive and report the first damaged file"},
    {"extract", cabtool::cmd_extract, "restore an archive into a folder"},
    {"create", cabtool::cmd_create, "build an archive from files and folders"},
    {"medium", cabtool::cmd_medium, "build a whole distribution medium from a folder"},
    {"check-inf", cabtool::cmd_check_inf, "check a setup.inf with the installer's rules"},
    {"answers", cabtool::cmd_answers, "write or check an answer file for a silent install"},
};

void usage(FILE* to) {
  std::fputs("usage: cabtool COMMAND [options] ...\n\ncommands:\n", to);
  for (const auto& c : kCommands) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
  std::fputs("\n'cabtool COMMAND --help' describes a command, 'cabtool --version' the version.\n", to);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "--help" || name == "help") {
    usage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("cabtool %s\n", SETUP_VERSION);
    return 0;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& c : kCommands)
    if (name == c.name) return c.run(args);
  std::fprintf(stderr, "cabtool: unknown command '%s'\n\n", name.c_str());
  usage(stderr);
  return 2;
}
