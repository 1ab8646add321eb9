// cabtool: builds, lists, tests and extracts the installer's archives.
#include <string>
#include <vector>

#include "tools/cabtool/commands.h"

int main(int argc, char** argv) {
  return cabtool::run_cabtool(std::vector<std::string>(argv + 1, argv + argc));
}
