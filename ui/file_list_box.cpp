#include "ui/file_list_box.h"

#include <algorithm>

namespace ui {

TFileListBox::TFileListBox(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("LISTBOX", WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, "", false);
}

void TFileListBox::SetDirectory(const std::string& directory) {
  items_.clear();
  std::string base = directory.empty() || directory.back() == '\\' ? directory : directory + "\\";
  size_t start = 0;
  while (start <= mask_.size()) {
    size_t end = mask_.find(';', start);
    if (end == std::string::npos) end = mask_.size();
    std::string pattern = mask_.substr(start, end - start);
    WIN32_FIND_DATAA found;
    HANDLE search = pattern.empty() ? INVALID_HANDLE_VALUE : FindFirstFileA((base + pattern).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) items_.push_back(found.cFileName);
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    start = end + 1;
  }
  std::sort(items_.begin(), items_.end(),
            [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
  items_.erase(std::unique(items_.begin(), items_.end()), items_.end());
  SendMessageA(handle_, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items_)
    SendMessageA(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

}  // namespace ui
