// The folder tree of one drive as a list (system class "ListBox", owner-drawn, item height
// 16): the path from the root down to the current folder, then the current folder's
// subfolders. A double click (LBN_DBLCLK) opens a folder. The window text is the current
// folder. OnChange runs after every change of folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class TDriveComboBox;

class TDirectoryListBox : public TControl {
 public:
  TDirectoryListBox(TWinControl* parent, int id);

  // "c:\" at a root, "c:\apps\acc" below it.
  std::string Directory() const { return directory_; }
  void SetDirectory(const std::string& directory);
  // Moves to the current folder of drive `letter`.
  void SetDrive(char letter);
  char Drive() const { return directory_.empty() ? 0 : directory_[0]; }
  // Opens the folder of item `index` (what a double click does).
  void OpenItem(int index);
  int ItemCount() const { return static_cast<int>(entries_.size()); }
  std::string ItemPath(int index) const { return entries_.at(index).path; }
  void SetDriveCombo(TDriveComboBox* combo) { drive_combo_ = combo; }

  std::function<void()> OnChange;

  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  struct Entry {
    std::string name, path;
    int level;
  };
  void Fill();
  void DrawItem(const DRAWITEMSTRUCT& item);
  std::string directory_;
  std::vector<Entry> entries_;
  TDriveComboBox* drive_combo_ = nullptr;
};

// Splits "c:\apps\acc" into the folders from the root down: "c:\", "apps", "acc".
std::vector<std::string> SplitFolders(const std::string& directory);

}  // namespace ui
