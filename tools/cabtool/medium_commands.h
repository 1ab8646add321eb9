// The builder's commands; each takes the arguments after its name and returns the exit status
// (0 success, 1 the work failed, 2 bad usage).
#pragma once

#include <string>
#include <vector>

namespace cabtool {

int cmd_create(const std::vector<std::string>& args);
int cmd_medium(const std::vector<std::string>& args);
int cmd_check_inf(const std::vector<std::string>& args);

}  // namespace cabtool
