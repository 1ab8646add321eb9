// Answers WM_PAINT by drawing into an off-screen bitmap of the client size and copying it
// to the screen in one go, so nothing flickers.
#pragma once

#include <functional>
#include <windows.h>

namespace ui {

void PaintBuffered(HWND hwnd, const std::function<void(HDC dc)>& paint);

}  // namespace ui
