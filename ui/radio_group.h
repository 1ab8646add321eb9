// A framed group of radio buttons in columns. Window class "TRadioGroup" (text: the
// caption); each item is a system "Button" child whose text is the item and whose control
// ID is the group's ID + 1 + index. OnClick runs when the chosen item changes, by a click
// or by SetItemIndex; a click on the chosen item does nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/win_control.h"

namespace ui {

class TRadioGroup : public TWinControl {
 public:
  TRadioGroup(TWinControl* parent, int id);
  ~TRadioGroup() override;

  std::string Caption() const { return Text(); }
  void SetCaption(const std::string& caption);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);
  int Columns() const { return columns_; }
  void SetColumns(int columns);
  HWND ItemHandle(int index) const;

  std::function<void()> OnClick;

  void ItemClicked(int index);

 protected:
  void PaintBackground(HDC dc, int x, int y, int width, int height) override;
  void BoundsChanged() override;
  void FontChanged() override;

 private:
  class Item;
  void ArrangeButtons();
  int CaptionHeight();
  std::vector<std::string> items_;
  std::vector<std::unique_ptr<Item>> buttons_;
  int item_index_ = -1;
  int columns_ = 1;
};

}  // namespace ui
