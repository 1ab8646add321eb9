/*
 * Lists the drives present at construction and links this combo with a TDirectoryListBox both
 * ways. SetDirList registers the combo with the list and adopts its drive; a user's choice arrives
 * through Reflect and goes through SetDrive, which moves the list, and the list calls SetDrive
 * back after each folder change. Each item's data holds its lower-case drive letter.
 */
#include "ui/drive_combo_box.h"

#include <cctype>
#include <string>

#include "ui/directory_list_box.h"

namespace ui {

TDriveComboBox::TDriveComboBox(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, "", false);
  Fill();
}

void TDriveComboBox::Fill() {
  DWORD drives = GetLogicalDrives();
  // Bit i of GetLogicalDrives stands for drive 'a' + i, so bit 2 gives "c:".
  for (int i = 0; i < 26; ++i) {
    if (!(drives & (1u << i))) continue;
    char root[4] = {static_cast<char>('a' + i), ':', '\\', 0};
    char label[MAX_PATH + 1] = {};
    std::string text = std::string(root, 2);
    UINT type = GetDriveTypeA(root);
    // Labels are read only for fixed and RAM drives; other drives, and an empty label, show just
    // "x:".
    if ((type == DRIVE_FIXED || type == DRIVE_RAMDISK) &&
        GetVolumeInformationA(root, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0) &&
        label[0])
      text += std::string(" [") + label + "]";
    int index = static_cast<int>(
        SendMessageA(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // Items are found by this letter, not by their text, which may carry a label.
    SendMessageA(handle_, CB_SETITEMDATA, index, 'a' + i);
  }
}

void TDriveComboBox::SetDrive(char letter) {
  letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  drive_ = letter;
  int count = static_cast<int>(SendMessageA(handle_, CB_GETCOUNT, 0, 0));
  // If no item has the letter, the selection stays as it was.
  for (int i = 0; i < count; ++i)
    if (SendMessageA(handle_, CB_GETITEMDATA, i, 0) == letter)
      SendMessageA(handle_, CB_SETCURSEL, i, 0);
  // The list is moved only when its drive differs ignoring case, which ends the round trip started
  // by the list.
  if (dir_list_ && std::tolower(static_cast<unsigned char>(dir_list_->Drive())) != letter)
    dir_list_->SetDrive(letter);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
  dir_list_ = list;
  if (list) {
    list->SetDriveCombo(this);
    SetDrive(list->Drive());
  }
}

bool TDriveComboBox::Reflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_COMMAND || HIWORD(wp) != CBN_SELCHANGE) return false;
  int index = static_cast<int>(SendMessageA(handle_, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 when nothing is selected; then nothing changes.
  if (index >= 0) SetDrive(static_cast<char>(SendMessageA(handle_, CB_GETITEMDATA, index, 0)));
  result = 0;
  return true;
}

}  // namespace ui
