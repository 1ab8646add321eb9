/*
 * Turns setup.exe's command-line text into Options. SplitArguments cuts the text into arguments,
 * and ParseCommandLine hands each one to ApplyArgument. ApplyArgument finds the argument's switch
 * in kSwitches, checks that a value is present or absent as the switch demands, and lets the
 * switch's apply function write it into the shared Options. The first unusable argument ends
 * parsing with EBadCommandLine, and a later switch of the same name overwrites an earlier one's
 * answer.
 */
#include "unattended/command_line.h"

#include <algorithm>
#include <cctype>

namespace unattended {
namespace {

// Lowers ASCII letters only; the cast to unsigned char keeps bytes above 0x7F from reaching
// std::tolower as negative values.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

enum class Takes { Nothing, Value };

// One row of kSwitches: the lower-case name matched after the leading "/" or "-", whether "=value"
// is required or forbidden, and the function that stores the value (an empty string for switches
// that take none).
struct Switch {
  const char* name;
  Takes takes;
  void (*apply)(Options&, std::string);
};

// The value's case is ignored, so "/restart=YES" gives RestartPolicy::Yes; the message quotes the
// value as it was typed.
RestartPolicy ParseRestart(const std::string& value) {
  const std::string v = Lower(value);
  if (v == "no") return RestartPolicy::No;
  if (v == "yes") return RestartPolicy::Yes;
  if (v == "ask") return RestartPolicy::Ask;
  throw EBadCommandLine("/restart takes no, yes or ask, not \"" + value + "\"");
}

const Switch kSwitches[] = {
    {"?", Takes::Nothing, [](Options& o, std::string) { o.help = true; }},
    {"help", Takes::Nothing, [](Options& o, std::string) { o.help = true; }},
    {"silent", Takes::Nothing,
     [](Options& o, std::string) {
       // A later /silent does not weaken an earlier /verysilent, so "/verysilent /silent" and
       // "/silent /verysilent" both end as VerySilent.
       if (o.mode != Mode::VerySilent) o.mode = Mode::Silent;
     }},
    {"verysilent", Takes::Nothing, [](Options& o, std::string) { o.mode = Mode::VerySilent; }},
    {"software", Takes::Value, [](Options& o, std::string v) { o.answers.software = v; }},
    {"user", Takes::Value, [](Options& o, std::string v) { o.answers.user = v; }},
    {"org", Takes::Value, [](Options& o, std::string v) { o.answers.org = v; }},
    {"backend", Takes::Value, [](Options& o, std::string v) { o.answers.backend = v; }},
    {"server", Takes::Value, [](Options& o, std::string v) { o.answers.server = v; }},
    {"dir", Takes::Value, [](Options& o, std::string v) { o.answers.dir = v; }},
    {"answers", Takes::Value, [](Options& o, std::string v) { o.answers_file = v; }},
    {"log", Takes::Value, [](Options& o, std::string v) { o.log = v; }},
    {"media", Takes::Value, [](Options& o, std::string v) { o.media = v; }},
    {"restart", Takes::Value, [](Options& o, std::string v) { o.restart = ParseRestart(v); }},
    {"uninstall", Takes::Nothing, [](Options& o, std::string) { o.uninstall = true; }},
    {"cleanup", Takes::Value, [](Options& o, std::string v) { o.cleanup = v; }},
};

// Files and folders must be named; an empty answer is an answer (and fails its check later).
bool NeedsNonEmpty(std::string_view name) {
  // Only these four are refused when empty: "/log=" fails here, while "/user=" passes and stores
  // an empty string.
  return name == "answers" || name == "log" || name == "media" || name == "cleanup";
}

// Only the first "=" splits, and only the name is lowered. For example, "/DIR=C:\X=Y" gives the
// name "dir" and the value "C:\X=Y", with its case kept. A lone "/" or "-" fails the size check.
void ApplyArgument(Options& options, const std::string& argument) {
  if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-'))
    throw EBadCommandLine("Unexpected argument \"" + argument + "\" (switches start with /)");
  const std::string body = argument.substr(1);
  const auto eq = body.find('=');
  const std::string name = Lower(body.substr(0, eq));
  const auto found = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                  [&](const Switch& s) { return name == s.name; });
  if (found == std::end(kSwitches)) throw EBadCommandLine("Unknown switch " + argument);
  if (found->takes == Takes::Nothing && eq != std::string::npos)
    throw EBadCommandLine("/" + name + " takes no value");
  if (found->takes == Takes::Value && eq == std::string::npos)
    throw EBadCommandLine("/" + name + " needs a value: /" + name + "=...");
  std::string value = eq == std::string::npos ? std::string() : body.substr(eq + 1);
  if (NeedsNonEmpty(name) && value.empty()) throw EBadCommandLine("/" + name + " needs a value");
  found->apply(options, std::move(value));
  // Set by every accepted switch, /? and /help included, so any is true as soon as one switch has
  // been applied.
  options.any = true;
}

}  // namespace

// Walks the text once with two flags: in_argument says an argument has begun, so a quoted "" still
// yields an empty argument, and quoted says that blanks belong to it. For example, /dir="c:\My
// Folder" gives /dir=c:\My Folder, and "a""b" gives a"b.
std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> out;
  std::string current;
  bool in_argument = false, quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      in_argument = true;
      // Inside quotes, a doubled quote becomes one literal quote and both characters are consumed;
      // any other quote opens or closes quoting without adding a character.
      if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
        current += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (in_argument) out.push_back(std::move(current));
      current.clear();
      in_argument = false;
    } else {
      current += c;
      in_argument = true;
    }
  }
  // Checked before the last argument is kept, so one unbalanced quote rejects the whole command
  // line.
  if (quoted) throw EBadCommandLine("A quotation mark is not closed");
  if (in_argument) out.push_back(std::move(current));
  return out;
}

Options ParseCommandLine(std::string_view text) {
  Options options;
  for (const std::string& argument : SplitArguments(text)) ApplyArgument(options, argument);
  return options;
}

std::string HelpText() {
  return "setup [/silent | /verysilent] [answers] [/answers=FILE] [/restart=no|yes|ask]\n"
         "      [/media=FOLDER] [/log=FILE]\n"
         "uninstall /uninstall [/silent | /verysilent] [/log=FILE]\n"
         "\n"
         "/silent\tno questions: one small progress window\n"
         "/verysilent\tno window at all\n"
         "/software=KEY\tthe software to install (may be left out when there is one)\n"
         "/user=NAME  /org=NAME\tregistered user and organization\n"
         "/backend=paradox|access|interbase|sql\t(or 0-3)\n"
         "/server=NAME\tdatabase server\n"
         "/dir=FOLDER\tinstallation directory\n"
         "/answers=FILE\tthe answers as a [Answers] section; switches override it\n"
         "/restart=no|yes|ask\tafter the installation (silent default: no)\n"
         "/media=FOLDER\tfurther disk volumes, when not beside setup.cab\n"
         "/log=FILE\twrite an installation log (also with the wizard)\n"
         "/uninstall\tremove the software (uninstall.exe in its folder)\n"
         "\n"
         "Exit codes: 0 installed, 1 failed, 2 bad command line or answers, 3 cancelled,\n"
         "3010 installed (or removed), restart needed.";
}

}  // namespace unattended
