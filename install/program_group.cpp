#include "install/shell_entries.h"

#include "sys/dde_client.h"

namespace install {

std::string ProgramGroupCommands(const std::string& group, const std::string& program_path,
                                 const std::string& title) {
  return "[CreateGroup(\"" + group + "\")]\r\n" +
         "[AddItem(" + program_path + ", \"" + title + "\")]\r\n" +
         "[ExitProgMan(1)]\r\n";
}

void CreateProgramGroup(const std::string& group, const std::string& program_path,
                        const std::string& title) {
  sys::DdeConversation conversation;
  // An empty topic lets Program Manager answer with any of its topics.
  conversation.SetLink("PROGMAN", "");
  conversation.ExecuteMacro(ProgramGroupCommands(group, program_path, title));
}

}  // namespace install
