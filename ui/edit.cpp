/*
 * Keeps an edit box's text in one case. The ES_UPPERCASE or ES_LOWERCASE style converts typing,
 * SetText converts text set by the program, and Reflect converts whatever else has reached the box
 * at each EN_CHANGE; ApplyCharCase does the conversion in each case.
 */
#include "ui/edit.h"

#include <vector>

namespace ui {

std::string ApplyCharCase(const std::string& text, TEditCharCase char_case) {
  if (char_case == TEditCharCase::ecNormal || text.empty()) return text;
  // CharUpperBuffA and CharLowerBuffA convert in place, so a copy of the characters is converted.
  std::vector<char> buffer(text.begin(), text.end());
  if (char_case == TEditCharCase::ecUpperCase)
    CharUpperBuffA(buffer.data(), static_cast<DWORD>(buffer.size()));
  else
    CharLowerBuffA(buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::string(buffer.begin(), buffer.end());
}

TEdit::TEdit(TWinControl* parent, int id, TEditCharCase char_case)
    : TControl(parent, id), char_case_(char_case) {
  DWORD style = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
  if (char_case == TEditCharCase::ecUpperCase) style |= ES_UPPERCASE;
  if (char_case == TEditCharCase::ecLowerCase) style |= ES_LOWERCASE;
  CreateHandle("EDIT", style, WS_EX_CLIENTEDGE, "", false);
}

void TEdit::SetText(const std::string& text) { TControl::SetText(ApplyCharCase(text, char_case_)); }

// Text set from outside (WM_SETTEXT by another program) is converted as well.
bool TEdit::Reflect(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_COMMAND || HIWORD(wp) != EN_CHANGE || char_case_ == TEditCharCase::ecNormal)
    return false;
  std::string text = Text(), converted = ApplyCharCase(text, char_case_);
  // Only text that actually changes is written back, so the EN_CHANGE that SetWindowTextA raises
  // finds nothing to convert and stops there.
  if (converted != text) {
    // SetWindowTextA resets the selection; the text keeps its length, so the saved positions are
    // restored.
    DWORD start = 0, end = 0;
    SendMessageA(handle_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    SetWindowTextA(handle_, converted.c_str());
    SendMessageA(handle_, EM_SETSEL, start, end);
  }
  result = 0;
  return true;
}

}  // namespace ui
