// The one place where a command's outcome becomes an exit status and a failure a message.
#include <algorithm>
#include <cstdio>
#include <exception>

#include "setup_version.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/entry_format.h"

namespace cabtool {

namespace {

// This order is both the order of the usage listing and the lookup order in run_cabtool.
const Command* const kCommands[] = {&kListCommand,   &kTestCommand,   &kExtractCommand,
                                    &kCreateCommand, &kMediumCommand, &kCheckInfCommand,
                                    &kAnswersCommand};

void usage(FILE* to) {
  std::fputs("usage: cabtool COMMAND [options] ...\n\ncommands:\n", to);
  for (const Command* c : kCommands) std::fprintf(to, "  %-10s %s\n", c->name, c->summary);
  std::fputs("\n'cabtool COMMAND --help' describes a command, 'cabtool --version' the version.\n",
             to);
}

// An exact "--help" anymore among the arguments prints the usage and skips the command, even where
// it would be an option's value.
int run(const Command& c, const std::vector<std::string>& args) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    std::fputs(c.usage, stdout);
    return 0;
  }
  try {
    // The specific kinds are caught before std::exception, so they keep status 2.
    return c.run(args) ? 0 : 1;
  } catch (const UsageError& e) {
    // The usage text follows the message here; unlike the other messages, this one is not escaped.
    std::fprintf(stderr, "cabtool: %s\n\n%s", e.what(), c.usage);
    return 2;
  } catch (const EUnreadable& e) {
    std::fprintf(stderr, "cabtool: %s\n", printable(e.what()).c_str());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cabtool: %s\n", printable(e.what()).c_str());
    return 1;
  }
}

}  // namespace

int run_cabtool(const std::vector<std::string>& args) {
  // No arguments at all is bad usage: the overview goes to stderr and the status is 2.
  if (args.empty()) {
    usage(stderr);
    return 2;
  }
  const std::string& name = args[0];
  if (name == "--help" || name == "help") {
    usage(stdout);
    return 0;
  }
  if (name == "--version") {
    std::printf("cabtool %s\n", SETUP_VERSION);
    return 0;
  }
  for (const Command* c : kCommands)
    if (name == c->name) return run(*c, std::vector<std::string>(args.begin() + 1, args.end()));
  std::fprintf(stderr, "cabtool: unknown command '%s'\n\n", name.c_str());
  usage(stderr);
  return 2;
}

}  // namespace cabtool
