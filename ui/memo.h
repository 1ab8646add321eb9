// A read-only, unwrapped multi-line edit (system class "Edit") holding a list of lines.
#pragma once

#include <vector>

#include "ui/control.h"

namespace ui {

class TMemo : public TControl {
 public:
  TMemo(TWinControl* parent, int id);

  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(const std::vector<std::string>& lines);
  void Clear() { SetLines({}); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace ui
