/*
 * Keeps the folder list in step with one current folder. SetDirectory normalises a path and calls
 * Fill, which rebuilds entries_ (the chain of folders from the root, then the sorted subfolders)
 * and the list box's strings in the same order, so a list index is also an index into entries_.
 * DrawItem paints each entry indented by its level, and Reflect routes the owner-draw and
 * double-click notifications back here. After each change of folder the linked drive combo gets
 * the drive, then OnChange runs.
 */
#include "ui/directory_list_box.h"

#include <algorithm>

#include "sys/file_list.h"
#include "sys/scoped_handle.h"
#include "ui/drive_combo_box.h"

namespace ui {

// The root part keeps its backslash and the later parts do not; empty parts from doubled or
// trailing backslashes are skipped, so "c:\apps\\acc\" gives "c:\", "apps", "acc". With no
// backslash at all the whole string becomes the root: "c:" gives "c:\".
std::vector<std::string> SplitFolders(const std::string& directory) {
  std::vector<std::string> parts;
  size_t root_end = directory.find('\\');
  if (root_end == std::string::npos) return {directory + "\\"};
  parts.push_back(directory.substr(0, root_end + 1));
  size_t start = root_end + 1;
  while (start < directory.size()) {
    size_t end = directory.find('\\', start);
    if (end == std::string::npos) end = directory.size();
    if (end > start) parts.push_back(directory.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

TDirectoryListBox::TDirectoryListBox(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("LISTBOX",
               WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                   LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
               WS_EX_CLIENTEDGE, "", false);
  SendMessageA(handle_, LB_SETITEMHEIGHT, 0, 16);
  // The list starts at the process's current folder.
  char current[MAX_PATH + 1] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  SetDirectory(current);
}

void TDirectoryListBox::SetDirectory(const std::string& directory) {
  std::string dir = directory;
  while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
  // A bare drive such as "c:" becomes its root "c:\".
  if (dir.size() == 2 && dir[1] == ':') dir += '\\';
  directory_ = dir;
  Fill();
  SetWindowTextA(handle_, directory_.c_str());
  // The combo lowers the letter and calls back here only when it differs from Drive() lowered, so
  // this call does not bounce back.
  if (drive_combo_) drive_combo_->SetDrive(Drive());
  if (OnChange) OnChange();
}

void TDirectoryListBox::SetDrive(char letter) {
  if (letter == Drive()) return;
  char path[MAX_PATH + 1] = {};
  char drive[3] = {letter, ':', 0};
  // GetFullPathNameA on "x:" yields that drive's current folder; if it fails the bare "x:" is
  // used, which SetDirectory turns into the root.
  if (!GetFullPathNameA(drive, MAX_PATH, path, nullptr)) lstrcpyA(path, drive);
  SetDirectory(path);
}

void TDirectoryListBox::Fill() {
  entries_.clear();
  std::vector<std::string> parts = SplitFolders(directory_);
  std::string path;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The root already ends in a backslash, so the first folder is appended without one: "c:\",
    // then "c:\apps", then "c:\apps\acc"; the level is the depth i.
    path = i == 0 ? parts[0] : (i == 1 ? path : path + "\\") + parts[i];
    entries_.push_back({parts[i], path, static_cast<int>(i)});
  }
  std::vector<std::string> subfolders;
  // Only a root ends in a backslash here, so "c:\" stays and "c:\apps" becomes "c:\apps\".
  std::string base = directory_.back() == '\\' ? directory_ : directory_ + "\\";
  for (const sys::FolderEntry& entry : sys::ReadFolder(base))
    if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) subfolders.push_back(entry.name);
  // lstrcmpiA sorts without regard to case.
  std::sort(subfolders.begin(), subfolders.end(), [](const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
  });
  for (const std::string& name : subfolders)
    entries_.push_back({name, base + name, static_cast<int>(parts.size())});
  SendMessageA(handle_, LB_RESETCONTENT, 0, 0);
  for (const Entry& entry : entries_)
    SendMessageA(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
  // Selects the current folder, the last entry of the chain.
  SendMessageA(handle_, LB_SETCURSEL, parts.size() - 1, 0);
}

void TDirectoryListBox::OpenItem(int index) {
  // An index out of range, such as the -1 LB_GETCURSEL gives with no selection, is ignored.
  if (index >= 0 && index < ItemCount()) SetDirectory(entries_[index].path);
}

void TDirectoryListBox::DrawItem(const DRAWITEMSTRUCT& item) {
  // The unsigned comparison also rejects the itemID of -1 that an empty list box sends.
  if (item.itemID >= entries_.size()) return;
  const Entry& entry = entries_[item.itemID];
  bool selected = item.itemState & ODS_SELECTED;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // For level 2 on an item with left 0 and top 0, the mark spans x 18 to 30 and y 4 to 13, and the
  // text starts at x 34.
  RECT glyph{item.rcItem.left + 2 + entry.level * 8, item.rcItem.top + 4, 0, item.rcItem.top + 13};
  glyph.right = glyph.left + 12;
  FillRect(item.hDC, &glyph, GetSysColorBrush(COLOR_BTNSHADOW));  // a plain folder mark
  RECT text = item.rcItem;
  text.left = glyph.right + 4;
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const sys::ScopedSelect font(item.hDC, FontHandle());
  DrawTextA(item.hDC, entry.name.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Returns true when the notification was handled here, with `result` as the answer.
bool TDirectoryListBox::Reflect(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_DRAWITEM) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
    result = TRUE;
    return true;
  }
  if (msg == WM_COMMAND && HIWORD(wp) == LBN_DBLCLK) {
    OpenItem(static_cast<int>(SendMessageA(handle_, LB_GETCURSEL, 0, 0)));
    result = 0;
    return true;
  }
  return false;
}

}  // namespace ui
