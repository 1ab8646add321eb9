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
  // A hidden control keeps the focus, and with it the keys typed: it passes to the new page.
  const HWND old_page = pages_[page_index_]->Handle();
  const HWND focus = GetFocus();
  const bool had_focus = focus && (focus == old_page || IsChild(old_page, focus));
  pages_[page_index_]->SetVisible(false);
  page_index_ = index;
  pages_[page_index_]->SetVisible(true);
  if (had_focus) FocusFirstControl(*pages_[page_index_]);
  if (OnPageChanged) OnPageChanged();
}

void TNotebook::FocusFirstControl(TPage& page) {
  // The first enabled, visible tab stop of the page; a page without one leaves the focus with
  // the window, where the buttons' shortcut letters still work.
  const HWND first = GetNextDlgTabItem(page.Handle(), nullptr, FALSE);
  if (!first || !IsChild(page.Handle(), first)) {
    SetFocus(GetAncestor(handle_, GA_ROOT));
    return;
  }
  // As when tabbing into it: an edit's text is selected, so typing replaces it.
  if (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageA(first, EM_SETSEL, 0, -1);
  SetFocus(first);
}

void TNotebook::BoundsChanged() {
  for (auto& page : pages_) page->UpdatePosition();
}

}  // namespace ui
