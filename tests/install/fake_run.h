// One installation as the engine sees it without the wizard: a request, a progress sink that
// records what the sequence shows, in order, and the services (scratch system folders).
#pragma once

#include <string>
#include <vector>

#include "archive/backup.h"
#include "install/install_software.h"

namespace enginetest {

// The answers of one sample installation; the folders are left to each test.
inline install::InstallRequest SampleRequest() {
  install::InstallRequest request;
  request.software_name = "Stock";
  request.version = "2.1";
  request.executable = "stock.exe";
  request.company = "NWD Ltd";
  request.user_name = "Ann Example";
  request.organization = "Example Org";
  request.back_end_index = 3;
  request.server_name = "dbhost";
  return request;
}

class FakeRun : public install::InstallProgress {
 public:
  FakeRun() : request(SampleRequest()) {
    // One entry per finished restore (the component's last event has no file name).
    backup.OnProgress = [this](TBackupFile&, std::string file, TPercentage percent, bool&) {
      if (file.empty()) events.push_back("restored " + std::to_string(percent));
    };
  }

  install::InstallRequest request;
  std::vector<std::string> events;
  TBackupFile backup;

  void Reach(const install::Milestone& milestone) override {
    if (milestone.task)
      events.push_back("task " + std::to_string(static_cast<int>(*milestone.task)));
    events.push_back("bar " + std::to_string(milestone.main_bar));
  }
  void ProcessMessages() override { events.push_back("messages"); }

  void Install(const install::SystemFolders& folders) {
    install::InstallSoftware(request, *this, {backup, install::FontFilesOf, folders});
  }
};

}  // namespace enginetest
