// Pages of which one shows at a time. Window class "TNotebook"; each page is a child of
// class "TPage" whose text is the page caption and whose ID is the notebook's + 1 + index.
// Setting the current page to the current index or one out of range does nothing; any
// other index shows that page, then runs OnPageChanged. When the focus was on the page that
// goes, it moves to the first tab stop of the new page (or to the window if it has none).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/win_control.h"

namespace ui {

class TPage : public TWinControl {
 public:
  TPage(TWinControl* notebook, int id, const std::string& caption);
};

class TNotebook : public TWinControl {
 public:
  TNotebook(TWinControl* parent, int id, const std::vector<std::string>& pages);

  int PageIndex() const { return page_index_; }
  void SetPageIndex(int index);
  TPage& Page(int index) { return *pages_.at(index); }
  int PageCount() const { return static_cast<int>(pages_.size()); }

  std::function<void()> OnPageChanged;

 protected:
  void BoundsChanged() override;

 private:
  void FocusFirstControl(TPage& page);
  std::vector<std::unique_ptr<TPage>> pages_;
  int page_index_ = 0;
};

}  // namespace ui
