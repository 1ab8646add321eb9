// The reading commands; each takes the arguments after its name and returns the exit status.
// The building commands are declared in medium_commands.h.
#pragma once

#include <string>
#include <vector>

namespace cabtool {

int cmd_list(const std::vector<std::string>& args);
int cmd_test(const std::vector<std::string>& args);
int cmd_extract(const std::vector<std::string>& args);
// The answer-file template for setup.exe's silent modes, and its check.
int cmd_answers(const std::vector<std::string>& args);

}  // namespace cabtool
