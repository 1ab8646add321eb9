/*
 * Judges a setup.inf the way the installer reads it, collecting errors and warnings into an
 * InfReport that check_inf returns. check_inf builds one Checker and calls run once; run moves the
 * report out, so a Checker serves one check. run visits each item of [Softwares] through software,
 * which checks that item's <key>_Setup values through colour and passes each line of <key>_Files
 * to listed. item_ carries the current item into colour and listed, whose findings are tagged with
 * it. When a files folder is given, its plain file names are read once, in the constructor, and
 * looked up case-insensitively.
 */
#include "tools/cabtool/medium_check.h"

#include <algorithm>

#include "archive/file_io.h"
#include "base/exception.h"
#include "base/text_rules.h"
#include "inf/colors.h"
#include "inf/files_entry.h"
#include "inf/software_key.h"
#include "inf/uninstall_option.h"

namespace cabtool {

namespace {

// Stand-ins for the folders the macros name: any absolute path judges the same.
const FolderMacros kStandIns{"C:\\INSDIR", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"};

// True for a drive form such as "C:\X" or a leading backslash such as "\X".
bool absolute(const std::string& p) {
  return (p.size() >= 2 && p[1] == ':') || (!p.empty() && p[0] == '\\');
}

class Checker {
 public:
  // files_ stays empty without a folder; has_files_ keeps the missing-folder case apart from an
  // empty folder.
  Checker(const IniFile& ini, const std::optional<std::string>& files_dir)
      : ini_(ini), has_files_(files_dir.has_value()) {
    if (files_dir) files_ = plain_files_of(*files_dir);
    files_dir_ = files_dir.value_or("");
  }

  InfReport run() {
    for (const std::string& s : ini_.RepeatedSections())
      warn("", "the section [" + s +
                   "] appears again further down; the installer reads only "
                   "its first block");
    const auto items = ini_.ReadSectionValues("Softwares");
    // No items means no software calls, so the report then holds only this error and any
    // repeated-section warnings.
    if (items.empty())
      error("", "the section [Softwares] lists no software: the installer offers nothing");
    for (const std::string& item : items) software(item);
    return std::move(report_);
  }

 private:
  void software(const std::string& item) {
    // item_ is set before any check, so colour and listed tag their findings with this item.
    SoftwareReport sw{item, SoftwareKey(item), "", {}};
    item_ = item;
    const std::string setup = sw.key + "_Setup";
    if (sw.key.empty())
      warn(item,
           "the item has an empty software key: its sections are [_Setup], [_Registry] "
           "and [_Files]");
    if (text::IsBlank(ini_.ReadString(setup, "Software", "")))
      error(item, "\"Software\" of [" + setup +
                      "] is blank: the installer would not let this "
                      "software be chosen");
    // A missing value is judged as the default name, so only a present but unknown colour is an
    // error.
    colour(setup, "FromColor", "clBlue");
    const std::string uninstall = ini_.ReadString(setup, inf::kUninstallEntry, "");
    if (!inf::UninstallOption(uninstall))
      error(item, "\"Uninstall\" of [" + setup + "] is \"" + uninstall +
                      "\", neither Yes nor No: the installer would take it as No");
    colour(setup, "ToColor", "clBlack");
    sw.executable = ini_.ReadString(setup, "Executable", "");
    if (text::IsBlank(sw.executable)) {
      warn(item, "\"Executable\" of [" + setup + "] is empty: shortcuts would name the folder");
    } else if (has_files_ && !folder_has_file(files_, sw.executable)) {
      warn(item, "the executable " + sw.executable + " is not in " + files_dir_ +
                     " (the installer skips it unless an archive holds it)");
    }
    for (const std::string& line : ini_.ReadSectionValues(sw.key + "_Files")) listed(line, sw);
    report_.softwares.push_back(std::move(sw));
  }

  void colour(const std::string& setup, const char* name, const char* def) {
    const std::string value = ini_.ReadString(setup, name, def);
    try {
      inf::StringToColor(value);
    } catch (const EConvertError& e) {
      // The installer's display adds the full stop.
      error(item_, std::string("\"") + name + "\": " + e.Message() + ".");
    }
  }

  void listed(const std::string& line, SoftwareReport& sw) {
    // Lines that yield no target are skipped without a finding.
    const std::string target = ListedTarget(line);
    if (target.empty()) return;
    const std::string expanded = ExpandFolderMacros(target, kStandIns);
    // Neither callback touches the disk: the first answers false for every path and the second
    // does nothing, so only the form of the folder part decides.
    const bool ok = MakeFolderPath(
        FolderPart(expanded), [](const std::string&) { return false; }, [](const std::string&) {});
    if (!ok) {
      error(item_, "the target " + target +
                       " would stop the installation with \"Unable to "
                       "create directory\" (a bare file name, or a relative folder)");
      return;
    }
    if (!absolute(expanded))
      warn(item_, "the target " + target +
                      " is relative: it lands relative to the installer's "
                      "current folder");
    // Each macro is 8 characters long, so target[8] is the character right after it:
    // "%INSDIR%app.exe" is warned about, "%INSDIR%\app.exe" and a bare "%INSDIR%" are not.
    for (const char* macro : {"%INSDIR%", "%WINDIR%", "%SYSDIR%"})
      if (SameText(std::string_view(target).substr(0, 8), macro) && target.size() > 8 &&
          target[8] != '\\')
        warn(item_, "the target " + target + " has no \"\\\" after " + macro +
                        ": the file lands beside that folder, not in it");
    // The file name comes from the unexpanded target; a Windows target path is not required to
    // exist in the files folder.
    const std::string source = FileNamePart(target);
    if (has_files_ && !folder_has_file(files_, source))
      error(item_, "the listed file " + source + " is not in " + files_dir_);
    // Case-insensitive, so "A.DLL" and "a.dll" listed by two lines give one entry.
    if (!folder_has_file(sw.listed_files, source)) sw.listed_files.push_back(source);
  }

  void error(const std::string& sw, std::string text) {
    report_.findings.push_back(Finding{true, sw, std::move(text)});
  }
  void warn(const std::string& sw, std::string text) {
    report_.findings.push_back(Finding{false, sw, std::move(text)});
  }

  const IniFile& ini_;
  bool has_files_;
  std::vector<std::string> files_;
  std::string files_dir_;
  std::string item_;
  InfReport report_;
};

}  // namespace

// Counts only findings flagged as errors; warnings never count.
int InfReport::errors() const {
  return int(
      std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.error; }));
}

bool folder_has_file(const std::vector<std::string>& names, const std::string& name) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return SameText(n, name); });
}

// When the folder cannot be listed, the result is empty, so every listed file and executable is
// then reported as missing.
std::vector<std::string> plain_files_of(const std::string& folder) {
  std::vector<std::string> names;
  if (const auto entries = archive::list_folder(folder))
    for (const auto& e : *entries)
      if (!e.is_folder) names.push_back(e.name);
  return names;
}

InfReport check_inf(const IniFile& ini, const std::optional<std::string>& files_dir) {
  return Checker(ini, files_dir).run();
}

}  // namespace cabtool
