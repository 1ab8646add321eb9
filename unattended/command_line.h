// setup.exe's switches: "/name" or "-name", case-insensitive, values as "/name=value" with
// double quotes around blanks. Without any switch the program runs the wizard exactly as before.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/exception.h"

namespace unattended {

// What administrators' tools script on.
enum ExitCode : int {
  kExitInstalled = 0,
  kExitFailed = 1,
  kExitBadCommandLine = 2,  // also bad answers
  kExitCancelled = 3,
  kExitRestartNeeded = 3010,
};

enum class Mode { Wizard, Silent, VerySilent };
enum class RestartPolicy { No, Yes, Ask };

// The answers the wizard's pages take; an absent one takes setup.inf's proposal.
struct Answers {
  std::optional<std::string> software, user, org, backend, server, dir;
};

struct Options {
  bool any = false;  // at least one switch: exit codes and logging apply
  bool help = false;
  bool uninstall = false;  // remove the installation whose record lies beside the program
  // Internal: the uninstaller's temporary copy deletes the uninstaller of this folder and the
  // folder itself once the uninstaller has ended.
  std::optional<std::string> cleanup;
  Mode mode = Mode::Wizard;
  std::optional<RestartPolicy> restart;  // none: the mode's default
  std::optional<std::string> log, answers_file;
  std::optional<std::string> media;  // further disk volumes when they are not beside the first
  Answers answers;

  RestartPolicy EffectiveRestart() const {
    // The wizard asks; a silent run never restarts unless told to.
    return restart.value_or(mode == Mode::Wizard ? RestartPolicy::Ask : RestartPolicy::No);
  }
};

// A command line or answer that cannot be used; the run ends with kExitBadCommandLine.
class EBadCommandLine : public Exception {
 public:
  using Exception::Exception;
};

// Splits the arguments (without the program name): blanks separate, double quotes group and are
// dropped, "" inside quotes stands for one quote. A backslash is an ordinary character, so
// "/dir=c:\My Folder\" keeps its path.
std::vector<std::string> SplitArguments(std::string_view text);

// Raises EBadCommandLine with a message naming the offending argument.
Options ParseCommandLine(std::string_view text);

// The text of the /? box.
std::string HelpText();

}  // namespace unattended
