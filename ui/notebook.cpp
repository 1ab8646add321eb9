#include "ui/notebook.h"

namespace ui {

TPage::TPage(TWinControl* notebook, int id, const std::string& caption)
    : TWinControl(notebook, id) {
  CreateHandle("TPage", WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, caption, true);
  SetAlign(TAlign::alClient);
}

TNotebook::TNotebook(TWinControl* parent, int id, const std::vector<std::string>& pages)
    : TWinControl(parent, id) {
  CreateHandle("TNotebook", WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, "", true);
  for (size_t i = 0; i < pages.size(); ++i)
    pages_.push_back(std::make_unique<TPage>(this, id + 1 + static_cast<int>(i), pages[i]));
  if (!pages_.empty()) pages_[0]->SetVisible(true);
}

void TNotebook::SetPageIndex(int index) {
  if (index == page_index_ || index < 0 || index >= PageCount()) return;
  pages_[page_index_]->SetVisible(false);
  page_index_ = index;
  pages_[page_index_]->SetVisible(true);
  if (OnPageChanged) OnPageChanged();
}

void TNotebook::BoundsChanged() {
  for (auto& page : pages_) page->UpdatePosition();
}

}  // namespace ui
