// A one-line edit box (system class "Edit"). CharCase turns every text that enters the
// box, typed or set, into upper or lower case.
#pragma once

#include "ui/control.h"

namespace ui {

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public TControl {
 public:
  TEdit(TWinControl* parent, int id, TEditCharCase char_case = TEditCharCase::ecNormal);

  void SetText(const std::string& text) override;
  TEditCharCase CharCase() const { return char_case_; }
  bool Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  TEditCharCase char_case_;
};

// The case conversion of CharCase (the system code page's rules).
std::string ApplyCharCase(const std::string& text, TEditCharCase char_case);

}  // namespace ui
