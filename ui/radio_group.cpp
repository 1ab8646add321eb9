/*
 * A framed group of radio buttons. SetItems makes one Item child per string and lays them out in
 * columns. A click reaches the group through Reflect and ItemClicked, and SetItemIndex checks only
 * the chosen button. Layout reruns after a resize, a font change or a column change. Painting
 * draws an etched frame with the caption set into its top edge.
 */
#include "ui/radio_group.h"

#include "sys/scoped_handle.h"

namespace ui {

class TRadioGroup::Item : public TControl {
 public:
  Item(TRadioGroup* group, int index, const std::string& text)
      : TControl(group, group->Id() + 1 + index), group_(group), index_(index) {
    // WS_TABSTOP and WS_GROUP go on the first button only, which starts the group there;
    // BS_RADIOBUTTON never checks itself, so the group sets every mark.
    CreateHandle("BUTTON", WS_VISIBLE | BS_RADIOBUTTON | (index == 0 ? WS_TABSTOP | WS_GROUP : 0),
                 0, text, false);
  }
  // The group passes its button's WM_COMMAND here; any notification but BN_CLICKED goes on
  // unhandled.
  bool Reflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
    if (msg != WM_COMMAND || HIWORD(wp) != BN_CLICKED) return false;
    group_->ItemClicked(index_);
    result = 0;
    return true;
  }
  void SetChecked(bool checked) {
    SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  void ScaleBy(int, int) override {}  // placed by the group

 private:
  TRadioGroup* group_;
  int index_;
};

TRadioGroup::TRadioGroup(TWinControl* parent, int id) : TWinControl(parent, id) {
  CreateHandle("TRadioGroup", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, "", true);
}

// Items are destroyed here, where Item is a complete type.
TRadioGroup::~TRadioGroup() { buttons_.clear(); }

void TRadioGroup::SetCaption(const std::string& caption) {
  SetText(caption);
  Invalidate();
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  buttons_.clear();
  items_ = items;
  // New items start with none chosen, and OnClick does not run.
  item_index_ = -1;
  for (size_t i = 0; i < items_.size(); ++i)
    buttons_.push_back(std::make_unique<Item>(this, static_cast<int>(i), items_[i]));
  ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int index) {
  // An index out of range means none chosen: with three items, 7 unchecks every button.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  for (size_t i = 0; i < buttons_.size(); ++i)
    buttons_[i]->SetChecked(static_cast<int>(i) == index);
  if (OnClick) OnClick();
}

void TRadioGroup::ItemClicked(int index) { SetItemIndex(index); }

void TRadioGroup::SetColumns(int columns) {
  // Fewer than one column counts as one, which keeps the divisions in ArrangeButtons nonzero.
  columns_ = columns < 1 ? 1 : columns;
  ArrangeButtons();
}

HWND TRadioGroup::ItemHandle(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index]->Handle()
                                                                 : nullptr;
}

void TRadioGroup::BoundsChanged() {
  TWinControl::BoundsChanged();
  ArrangeButtons();
}

void TRadioGroup::FontChanged() {
  TWinControl::FontChanged();
  for (auto& button : buttons_) button->SetFont(font_);
  ArrangeButtons();
}

int TRadioGroup::CaptionHeight() {
  const sys::ScopedWindowDc screen(nullptr);
  const sys::ScopedSelect font(screen.Get(), FontHandle());
  TEXTMETRICA tm{};
  GetTextMetricsA(screen.Get(), &tm);
  return tm.tmHeight;
}

// Items run down the columns; the rows share the height below the caption evenly.
void TRadioGroup::ArrangeButtons() {
  // Example: 5 items, 2 columns, a 210 by 100 group and a caption height of 16 give 3 rows,
  // columns 100 wide, usable 79, rows 26 high and a top margin of 17, so item 4 goes to (108, 43).
  if (buttons_.empty()) return;
  int count = static_cast<int>(buttons_.size());
  int rows = (count + columns_ - 1) / columns_;
  int column_width = (Width() - 10) / columns_;
  int usable = Height() - CaptionHeight() - 5;
  int row_height = usable / rows;
  int top_margin = CaptionHeight() + 1 + (usable % rows) / 2;
  for (int i = 0; i < count; ++i) {
    buttons_[i]->SetFont(font_);
    buttons_[i]->SetBounds((i / rows) * column_width + 8, (i % rows) * row_height + top_margin,
                           column_width, row_height);
  }
}

void TRadioGroup::PaintBackground(HDC dc, int x, int y, int width, int height) {
  TWinControl::PaintBackground(dc, x, y, width, height);
  const sys::ScopedSelect font(dc, FontHandle());
  // The frame's top runs through the middle of the caption line, so the caption sits on the edge.
  int half = CaptionHeight() / 2;
  RECT frame{x, y + half, x + width, y + height};
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  std::string caption = Text();
  if (!caption.empty()) {
    RECT text{x + 8, y, x + 8, y + 2 * half};
    // DT_CALCRECT only measures the caption into text; nothing is drawn yet.
    DrawTextA(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SetBkColor(dc, ColorToRGB(Color()));
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, ColorToRGB(font_.color));
    // The opaque fill, made two pixels wider, hides the frame line behind the caption.
    text.right += 2;
    ExtTextOutA(dc, text.left, text.top, ETO_OPAQUE, &text, caption.c_str(),
                static_cast<UINT>(caption.size()), nullptr);
  }
}

}  // namespace ui
