// cabtool check-inf: judges a setup.inf with the installer's own reading rules.
#include <cstdio>

#include "archive/file_io.h"
#include "inf/ini_file.h"
#include "tools/cabtool/options.h"
#include "tools/cabtool/medium_check.h"
#include "tools/cabtool/commands.h"
#include "tools/cabtool/medium_report.h"

namespace cabtool {

namespace {

const char kUsage[] =
    "usage: cabtool check-inf [--files DIR] [--quiet] SETUP.INF\n"
    "\n"
    "Reads SETUP.INF as the installer does and reports, per software of [Softwares], its key\n"
    "and what the installer would refuse: a blank \"Software\" (it could not be chosen),\n"
    "colour values it cannot convert, an \"Uninstall\" that is neither Yes nor No, <key>_Files\n"
    "targets that stop it with \"Unable to create directory\" (bare file names, relative\n"
    "folders); with --files, listed files missing from DIR (an error) and executables missing\n"
    "from it (a warning).\n"
    "\n"
    "  --files DIR   the folder that will supply the listed files and executables\n"
    "  --quiet       print errors only\n"
    "  --help        this text\n"
    "\n"
    "Exit status: 0 no errors (warnings allowed), 1 errors found or the file unreadable,\n"
    "2 bad usage.\n";

// A missing or unreadable SETUP.INF throws, giving status 1 by the usage text. A --files folder
// that does not exist also throws before any check.
bool body(const std::vector<std::string>& args) {
  const Options opts(args, {"files"}, {"quiet"});
  if (opts.positional().size() != 1) throw UsageError("one SETUP.INF is needed");
  const std::string& path = opts.positional()[0];
  std::string problem;
  const auto ini = IniFile::Load(path, &problem);
  if (!ini) throw Exception("Cannot read the setup information file: " + problem);
  const auto files = opts.value("files");
  // Checked here, so an absent folder is reported once rather than as every listed file missing.
  if (files && !archive::folder_exists(*files)) throw Exception("No folder " + *files);
  // files may be absent. In that case the checks against a supplying folder are not asked for.
  const InfReport report = check_inf(*ini, files);
  print_report(report, path, opts.flag("quiet"));
  // Only errors decide the result: a report with warnings alone still succeeds.
  return report.errors() == 0;
}

}  // namespace

// Registered under the name "check-inf"; its usage text is also what --help prints.
extern const Command kCheckInfCommand{"check-inf", "check a setup.inf with the installer's rules",
                                      kUsage, body};

}  // namespace cabtool
