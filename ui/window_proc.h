// The window classes of the toolkit and the one window procedure that serves them.
#pragma once

#include <windows.h>

namespace ui {

// Registers the class once per process (CS_DBLCLKS, arrow cursor, no background brush).
const char* EnsureWindowClass(const char* name);

LRESULT CALLBACK ControlWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Binds a window to its control object (also used for system-class children).
void BindHandle(HWND hwnd, class TControl* control);
void UnbindHandle(HWND hwnd);

}  // namespace ui
