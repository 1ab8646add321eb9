/*
 * Turns the answers for an unattended install into a filled install request. Entries of the answer
 * file are read into optional fields, and Merge lets switches override them. Resolve then picks
 * the software key and reads its proposals from setup.inf. It applies each answer or falls back to
 * the proposal, and throws EBadCommandLine for anything the wizard would refuse.
 */
#include "unattended/answers.h"

#include <algorithm>
#include <cctype>

#include "base/text_rules.h"
#include "inf/colors.h"
#include "inf/software_key.h"
#include "inf/uninstall_option.h"

namespace unattended {
namespace {

constexpr const char* kBackEnds[] = {"paradox", "access", "interbase", "sql"};
// An index into kBackEnds, that is "sql".
constexpr int kDefaultBackEnd = 3;  // the form's BackEnd starts on "Microsoft SQL"

std::string AsciiLower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Maps a lowercased answer name to its member of Answers, or to nullptr when the name is unknown.
std::optional<std::string>* Field(Answers& a, const std::string& lower_name) {
  if (lower_name == "software") return &a.software;
  if (lower_name == "user") return &a.user;
  if (lower_name == "org") return &a.org;
  if (lower_name == "backend") return &a.backend;
  if (lower_name == "server") return &a.server;
  if (lower_name == "dir") return &a.dir;
  return nullptr;
}

std::string ChooseSoftware(const IniFile& inf, const std::optional<std::string>& wanted,
                           const CaseFold& fold) {
  const std::vector<std::string> keys = SoftwareKeys(inf);
  // With no answer, a single offered key is taken; no key or several keys is an error that lists
  // them.
  if (!wanted) {
    if (keys.size() == 1) return keys.front();
    throw EBadCommandLine("Select a Software to Install" +
                          (keys.empty() ? std::string(" (setup.inf lists none)")
                                        : " (/software=" + Joined(keys) + ")"));
  }
  for (const std::string& key : keys)
    if (!key.empty() && fold.Same(key, *wanted)) return key;
  throw EBadCommandLine("Select a Software to Install (\"" + *wanted +
                        "\" is not offered; /software=" + Joined(keys) + ")");
}

}  // namespace

TextCase AsciiTextCase() {
  return {[](std::string s) {
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return s;
          },
          AsciiLower};
}

std::vector<std::string> SoftwareKeys(const IniFile& inf) {
  std::vector<std::string> keys;
  // Each value line of [Softwares] becomes a key through SoftwareKey.
  for (const std::string& item : inf.ReadSectionValues("Softwares"))
    keys.push_back(SoftwareKey(item));
  return keys;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  // Example: {"a", "b"} gives "a, b", and an empty list gives an empty string.
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

Answers ReadAnswerFile(const IniFile& file) {
  Answers answers;
  for (const std::string& name : file.ReadSection(kAnswersSection)) {
    std::optional<std::string>* field = Field(answers, AsciiLower(name));
    // Names match case-insensitively; an empty value still counts as given, so "dir=" later fails
    // as a missing path instead of taking the proposal.
    if (!field) throw EBadCommandLine("Unknown answer \"" + name + "\" in [Answers]");
    *field = file.ReadString(kAnswersSection, name, "");
  }
  return answers;
}

Answers LoadAnswerFile(const std::string& path, const CaseFold& fold) {
  std::string problem;
  std::optional<IniFile> file = IniFile::Load(path, &problem, fold);
  if (!file) throw EBadCommandLine("Cannot read the answer file " + path + ": " + problem);
  // A file without [Answers] is an error here, not an empty set of answers.
  if (!file->SectionExists(kAnswersSection))
    throw EBadCommandLine("The answer file " + path + " has no [Answers] section");
  return ReadAnswerFile(*file);
}

Answers Merge(const Answers& file, const Answers& switches) {
  auto pick = [](const std::optional<std::string>& s, const std::optional<std::string>& f) {
    // A switch that is given wins, even when its value is empty.
    return s ? s : f;
  };
  return {pick(switches.software, file.software), pick(switches.user, file.user),
          pick(switches.org, file.org),           pick(switches.backend, file.backend),
          pick(switches.server, file.server),     pick(switches.dir, file.dir)};
}

int ParseBackEnd(const std::string& text) {
  const std::string v = AsciiLower(text);
  // A name or a digit both work: "SQL" and "3" give 3, and "4" throws.
  for (int i = 0; i < 4; ++i)
    if (v == kBackEnds[i] || v == std::to_string(i)) return i;
  throw EBadCommandLine("Back end \"" + text +
                        "\" is none of paradox, access, interbase, sql, 0-3");
}

Resolved Resolve(const IniFile& inf, const Answers& answers, const std::string& source_folder,
                 const std::string& current_folder, const TextCase& text_case) {
  Resolved out;
  // The software key is matched with the Cp1252 fold, whatever text_case is.
  out.software_key = ChooseSoftware(inf, answers.software, CaseFold::Cp1252());
  const std::string setup = out.software_key + "_Setup";
  install::InstallRequest& r = out.request;
  r.software_name = inf.ReadString(setup, "Software", "");
  // The wizard's "&Next >>" stays disabled for a software without a name.
  if (text::IsBlank(r.software_name))
    throw EBadCommandLine("Select a Software to Install (" + out.software_key +
                          " has no Software entry)");
  r.version = inf.ReadString(setup, "Version", "");
  r.company = inf.ReadString(setup, "Company", "");
  r.executable = inf.ReadString(setup, "Executable", "");
  r.software_key = out.software_key;
  r.uninstall = inf::UninstallWanted(inf.ReadString(setup, inf::kUninstallEntry, ""));
  // A colour the wizard cannot read stops its choice before the work lists are filled.
  try {
    // The colours are parsed only to check them; their values are discarded.
    inf::StringToColor(inf.ReadString(setup, "FromColor", "clBlue"));
    inf::StringToColor(inf.ReadString(setup, "ToColor", "clBlack"));
  } catch (const Exception& e) {
    throw EBadCommandLine(e.Message());
  }
  r.registry_lines = inf.ReadSectionValues(out.software_key + "_Registry");
  r.file_lines = inf.ReadSectionValues(out.software_key + "_Files");
  r.source_folder = source_folder;

  r.user_name = answers.user.value_or(inf.ReadString(setup, "RegisteredTo", ""));
  // The organization defaults to the inf's Company.
  r.organization = answers.org.value_or(r.company);
  r.back_end_index = answers.backend ? ParseBackEnd(*answers.backend) : kDefaultBackEnd;
  r.server_name = text_case.upper(answers.server.value_or(inf.ReadString(setup, "ServerName", "")));
  std::string dir = answers.dir.value_or(inf.ReadString(setup, "InstallDirectory", ""));
  // The current folder is used only when dir wasn't answered and setup.inf proposes none.
  if (!answers.dir && dir.empty()) dir = current_folder;
  dir = text_case.lower(dir);
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  r.install_dir = dir;

  // These checks come after the defaults, so an empty answer and an empty proposal both fail here.
  if (r.user_name.empty()) throw EBadCommandLine("User Name is required");
  if (r.install_dir.empty()) throw EBadCommandLine("Installation Path is required");
  return out;
}

}  // namespace unattended
