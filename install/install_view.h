// The seam between the wizard's form and the installation engine: what the sequence reads
// from and shows on the form. The form (or an adapter) implements it; tests fake it.
#pragma once

#include <string>
#include <vector>

class TBackupFile;

struct InstallView {
  virtual ~InstallView() = default;
  virtual std::string InstallDir() = 0;        // text of InstDirPath (no trailing "\")
  virtual std::string SourceFolder() = 0;      // installer's folder, with trailing "\"
  virtual std::string SoftwareName() = 0;      // caption of HLabel1
  virtual std::string VersionText() = 0;       // caption of VLabel1
  virtual std::string SelExecutable() = 0;
  virtual std::string SelCompany() = 0;
  virtual std::string UserName() = 0;          // text of UName
  virtual std::string Organization() = 0;      // text of UOrg
  virtual int BackEndIndex() = 0;              // ItemIndex of BackEnd
  virtual std::string ServerNameText() = 0;    // text of ServerName
  virtual std::vector<std::string> RegLines() = 0;    // lines of RegMemo
  virtual std::vector<std::string> FileLines() = 0;   // lines of FilesMemo
  virtual void SetMainBar(int position) = 0;   // MainBar
  virtual void MarkTask(int task) = 0;         // Task2/Task3: check, then make visible
  virtual void ProcessMessages() = 0;          // the application's
  virtual TBackupFile& BackupFile() = 0;       // BackupFile1, OnProgress bound to BackupFile1Progress
  virtual std::vector<std::string> FontFiles(const std::string& folder) = 0; // FontListBox re-read at folder
};

namespace install {
// Runs the whole installation; failures leave as exceptions deriving from Exception.
void InstallSoftware(InstallView& view);
}  // namespace install
