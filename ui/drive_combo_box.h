// The list of drives (system class "ComboBox", drop-down list; items like "c: [label]").
// Choosing a drive moves the linked folder list to that drive.
#pragma once

#include "ui/control.h"

namespace ui {

class TDirectoryListBox;

class TDriveComboBox : public TControl {
 public:
  TDriveComboBox(TWinControl* parent, int id);

  char Drive() const { return drive_; }
  void SetDrive(char letter);
  void SetDirList(TDirectoryListBox* list);

  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Fill();
  char drive_ = 0;
  TDirectoryListBox* dir_list_ = nullptr;
};

}  // namespace ui
