/*
 * Wraps a system Button window with the BS_CHECKBOX style, reading and setting its state through
 * button messages.
 */
#include "ui/check_box.h"

namespace ui {

TCheckBox::TCheckBox(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("BUTTON", WS_VISIBLE | BS_CHECKBOX, 0, "", false);
}

// An indeterminate state reads as unchecked.
bool TCheckBox::Checked() const { return SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace ui
