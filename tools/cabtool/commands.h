// cabtool's commands and what their failures mean. Each command takes the arguments after its
// name; the dispatcher alone turns its outcome into the exit status:
//   0  the command returned true
//   1  it returned false (having said why), or raised any other exception (the work failed)
//   2  bad usage (UsageError) or an input that cannot be read at all (EUnreadable)
#pragma once

#include <string>
#include <vector>

#include "base/exception.h"

namespace cabtool {

// Bad usage: the text and the command's usage go to stderr.
class UsageError : public Exception {
 public:
  using Exception::Exception;
};

// An input that cannot be read as what it should be: an archive whose header or structure
// stops the reading.
class EUnreadable : public Exception {
 public:
  using Exception::Exception;
};

struct Command {
  const char* name;
  const char* summary;  // one line of the overview
  const char* usage;    // the text of --help
  bool (*run)(const std::vector<std::string>& args);
};

extern const Command kListCommand;
extern const Command kTestCommand;
extern const Command kExtractCommand;
extern const Command kCreateCommand;
extern const Command kMediumCommand;
extern const Command kCheckInfCommand;
extern const Command
    kAnswersCommand;  // the answer-file template for the silent modes, and its check

// Runs "cabtool ARGS..." (ARGS without the program name) and returns the exit status.
int run_cabtool(const std::vector<std::string>& args);

}  // namespace cabtool
