// The answers of an unattended run: read from an answer file, merged with the switches, and
// turned into an installation request exactly as the wizard's pages turn typed answers into one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "inf/ini_file.h"
#include "install/install_request.h"
#include "unattended/command_line.h"

namespace unattended {

inline constexpr char kAnswersSection[] = "Answers";

// The [Answers] section's keys are the switch names; an unknown key or an unreadable file
// raises EBadCommandLine.
Answers ReadAnswerFile(const IniFile& file);
Answers LoadAnswerFile(const std::string& path, const CaseFold& fold);
// Switches override the file, one answer at a time.
Answers Merge(const Answers& file, const Answers& switches);

// The software keys of [Softwares], in order, and as the messages list them ("A, B").
std::vector<std::string> SoftwareKeys(const IniFile& inf);
std::string Joined(const std::vector<std::string>& items);

// "paradox", "access", "interbase", "sql" (any case) or "0" to "3": the BackEnd item index.
int ParseBackEnd(const std::string& text);

// What the edits do to typed text: ServerName upper case, InstDirPath lower case, in the
// system's code page (the caller passes the system's conversions).
struct TextCase {
  std::function<std::string(std::string)> upper, lower;
};

// Upper and lower case of A-Z only, for judging answers away from the target system.
TextCase AsciiTextCase();

// Where the answers land: the software key and the request the wizard would hand the engine.
struct Resolved {
  std::string software_key;
  install::InstallRequest request;
};

// Chooses the software, takes setup.inf's proposals for missing answers and applies the wizard's
// normalisation and checks; a failed check raises EBadCommandLine with the wizard's text.
// current_folder stands in for the directory list's folder when setup.inf proposes no directory.
Resolved Resolve(const IniFile& inf, const Answers& answers, const std::string& source_folder,
                 const std::string& current_folder, const TextCase& text_case);

// A commented answer file for the softwares of a setup.inf, with their proposals filled in.
std::string AnswerTemplate(const IniFile& inf);

// The problems of a filled answer file against a setup.inf, as messages; empty when it would
// install.
std::vector<std::string> CheckAnswers(const IniFile& inf, const IniFile& answers);

}  // namespace unattended
