// The files of one folder that match a mask such as "*.ttf;*.fon" (system class "ListBox"),
// chosen by the rule of sys/file_list.h.
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

class TFileListBox : public TControl {
 public:
  TFileListBox(TWinControl* parent, int id);

  void SetMask(const std::string& mask) { mask_ = mask; }
  const std::string& Mask() const { return mask_; }
  // Re-reads the list for `directory`.
  void SetDirectory(const std::string& directory);
  const std::vector<std::string>& Items() const { return items_; }

 private:
  std::string mask_ = "*.*";
  std::vector<std::string> items_;
};

}  // namespace ui
