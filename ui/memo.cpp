/*
 * Shows a list of lines, read-only, in a multi-line system edit and keeps its own copy for
 * Lines().
 */
#include "ui/memo.h"

namespace ui {

TMemo::TMemo(TWinControl* parent, int id) : TControl(parent, id) {
  CreateHandle("EDIT",
               WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                   WS_VSCROLL | WS_HSCROLL,
               WS_EX_CLIENTEDGE, "", false);
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  std::string text;
  // Lines are joined with CR-LF, with no break after the last.
  for (size_t i = 0; i < lines_.size(); ++i) text += (i ? "\r\n" : "") + lines_[i];
  TControl::SetText(text);
}

}  // namespace ui
