/*
 * Shows the file names sys::ListFolderFiles gives for a folder and the mask; items_ holds the same
 * names in the same order as the box.
 */
#include "ui/file_list_box.h"

#include "sys/file_list.h"

namespace ui {

TFileListBox::TFileListBox(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("LISTBOX", WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, "",
               false);
}

void TFileListBox::SetDirectory(const std::string& directory) {
  items_ = sys::ListFolderFiles(directory, mask_);
  SendMessageA(handle_, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items_)
    SendMessageA(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

}  // namespace ui
