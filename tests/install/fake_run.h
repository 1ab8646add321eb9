// One installation as the engine sees it without the wizard: a request, a progress sink that
// records what the sequence shows, in order, and the services (scratch system folders).
#pragma once

#include <string>
#include <vector>

#include "archive/backup.h"
#include "install/install_software.h"

namespace enginetest {

class FakeRun : public install::InstallProgress {
 public:
  FakeRun() {
    request = {.software_name = "Stock",
               .version = "2.1",
               .executable = "stock.exe",
               .company = "NWD Ltd",
               .user_name = "Ann Example",
               .organization = "Example Org",
               .back_end_index = 3,
               .server_name = "dbhost"};
    // One entry per finished restore (the component's last event has no file name).
    backup.OnProgress = [this](TBackupFile&, std::string file, TPercentage percent, bool&) {
      if (file.empty()) events.push_back("restored " + std::to_string(percent));
    };
  }

  install::InstallRequest request;
  std::vector<std::string> events;
  TBackupFile backup;

  void Reach(const install::Milestone& milestone) override {
    if (milestone.task) events.push_back("task " + std::to_string(static_cast<int>(*milestone.task)));
    events.push_back("bar " + std::to_string(milestone.main_bar));
  }
  void ProcessMessages() override { events.push_back("messages"); }

  void Install(const install::SystemFolders& folders) {
    install::InstallSoftware(request, *this, {backup, install::FontFilesOf, folders});
  }
};

}  // namespace enginetest
