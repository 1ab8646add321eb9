// Prints a setup.inf report: per software its key and findings, then the count.
#pragma once

#include <string>

#include "tools/cabtool/medium_check.h"

namespace cabtool {

void print_report(const InfReport& report, const std::string& path, bool errors_only);

}  // namespace cabtool
