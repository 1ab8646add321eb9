// A form stand-in for the installation sequence: answers from fields and records what the
// sequence shows, in order.
#pragma once

#include <string>
#include <vector>

#include "archive/backup.h"
#include "install/install_view.h"
#include "sys/file_list.h"

namespace enginetest {

// Each answer method returns its public field, so a test sets fields before the sequence runs; the
// output methods append text entries to events, which gives one ordered log of bars, tasks,
// message pumps and finished restores.
class FakeView : public InstallView {
 public:
  FakeView() {
    // One entry per finished restore (the component's last event has no file name).
    backup.OnProgress = [this](TBackupFile&, std::string file, TPercentage percent, bool&) {
      if (file.empty()) events.push_back("restored " + std::to_string(percent));
    };
  }

  // Empty by default; each test chooses its own folders.
  std::string install_dir;
  std::string source_folder;
  std::string software = "Stock";
  std::string version = "2.1";
  std::string executable = "stock.exe";
  std::string company = "NWD Ltd";
  std::string user = "Ann Example";
  std::string organization = "Example Org";
  int back_end = 3;
  std::string server = "dbhost";
  // Handed to the sequence unchanged through RegLines and FileLines; empty unless a test fills
  // them.
  std::vector<std::string> reg_lines;
  std::vector<std::string> file_lines;
  std::vector<std::string> events;
  TBackupFile backup;

  std::string InstallDir() override { return install_dir; }
  std::string SourceFolder() override { return source_folder; }
  std::string SoftwareName() override { return software; }
  std::string VersionText() override { return version; }
  std::string SelExecutable() override { return executable; }
  std::string SelCompany() override { return company; }
  std::string UserName() override { return user; }
  std::string Organization() override { return organization; }
  int BackEndIndex() override { return back_end; }
  std::string ServerNameText() override { return server; }
  std::vector<std::string> RegLines() override { return reg_lines; }
  std::vector<std::string> FileLines() override { return file_lines; }
  void SetMainBar(int position) override { events.push_back("bar " + std::to_string(position)); }
  void MarkTask(int task) override { events.push_back("task " + std::to_string(task)); }
  void ProcessMessages() override { events.push_back("messages"); }
  TBackupFile& BackupFile() override { return backup; }
  // Unlike the other answers this lists real files in the given folder with the font mask, so the
  // folder must exist and hold actual files.
  std::vector<std::string> FontFiles(const std::string& folder) override {
    return sys::ListFolderFiles(folder, sys::kFontMask);
  }
};

}  // namespace enginetest
