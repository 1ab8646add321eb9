/*
 * Double-buffers a window's painting: the callback draws into a memory DC of the client size, and
 * one BitBlt puts the result on screen. The scoped wrappers release the DC, the bitmap and the
 * selection.
 */
#include "ui/buffered_paint.h"

#include "sys/scoped_handle.h"

namespace ui {

void PaintBuffered(HWND hwnd, const std::function<void(HDC dc)>& paint) {
  const sys::ScopedPaint painting(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  // A zero-sized client needs no bitmap, so the function returns before making one.
  if (client.right <= 0 || client.bottom <= 0) return;
  const sys::ScopedMemoryDc mem(CreateCompatibleDC(painting.Get()));
  const sys::ScopedGdiObject bitmap(
      CreateCompatibleBitmap(painting.Get(), client.right, client.bottom));
  const sys::ScopedSelect selected(mem.Get(), bitmap.Get());
  paint(mem.Get());
  BitBlt(painting.Get(), 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
}

}  // namespace ui
