/*
 * Prints an InfReport: first the findings tied to no software, then each software with its own
 * findings, then the totals.
 */
#include "tools/cabtool/medium_report.h"

#include <cstdio>

namespace cabtool {

namespace {

void print_findings(const InfReport& report, const std::string& software, bool errors_only) {
  for (const Finding& f : report.findings) {
    // Findings are grouped by matching their software field, and an empty field marks a finding
    // about the file as a whole.
    if (f.software != software || (errors_only && !f.error)) continue;
    std::printf("  %s: %s\n", f.error ? "error" : "warning", f.text.c_str());
  }
}

}  // namespace

void print_report(const InfReport& report, const std::string& path, bool errors_only) {
  std::printf("%s\n", path.c_str());
  print_findings(report, "", errors_only);
  for (const SoftwareReport& sw : report.softwares) {
    std::printf("software %s (key %s)\n", sw.item.c_str(), sw.key.c_str());
    print_findings(report, sw.item, errors_only);
  }
  const int errors = report.errors();
  // The totals count every finding, even those errors_only kept from printing.
  std::printf("%d error(s), %d warning(s)\n", errors, int(report.findings.size()) - errors);
}

}  // namespace cabtool
