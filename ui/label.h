// A transparent label that sizes itself to its text. A right-aligned label keeps its right
// edge when its text changes. Window class "TLabel"; the window text is the caption.
#pragma once

#include <functional>

#include "ui/control.h"

namespace ui {

enum class TAlignment { taLeftJustify, taRightJustify };

class TLabel : public TControl {
 public:
  TLabel(TWinControl* parent, int id);

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption) { SetText(caption); }
  void SetText(const std::string& text) override;
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);

  std::function<void()> OnDblClick;

  bool Transparent() const override { return true; }
  void PaintTo(HDC dc, int x, int y) override;
  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

 protected:
  void FontChanged() override;
  void OnPaint() override;

 private:
  void AdjustSize();
  TAlignment alignment_ = TAlignment::taLeftJustify;
};

}  // namespace ui
