#include "install/shell_entries.h"

#include "sys/dde_client.h"
#include "install/install_log.h"

namespace install {

std::string ProgramGroupCommands(const std::string& group, const std::string& program_path,
                                 const std::string& title) {
  return "[CreateGroup(\"" + group + "\")]\r\n" + "[AddItem(" + program_path + ", \"" + title +
         "\")]\r\n" + "[ExitProgMan(1)]\r\n";
}

void CreateProgramGroup(const std::string& group, const std::string& program_path,
                        const std::string& title) {
  sys::DdeConversation conversation;
  // An empty topic lets Program Manager answer with any of its topics.
  conversation.SetLink("PROGMAN", "");
  const std::string commands = ProgramGroupCommands(group, program_path, title);
  std::string shown = commands;  // one log line: the line ends as blanks
  for (char& c : shown)
    if (c == '\r' || c == '\n') c = ' ';
  Log("program group commands: " + shown);
  // The conversation's results are not tested: a shell without Program Manager gets no group.
  conversation.ExecuteMacro(commands);
}

}  // namespace install
