/*
 * Copies the primary screen into a memory bitmap with BitBlt, reads it back as bottom-up 24-bit
 * DIB rows, and writes the file header, the info header and the pixels to bmp_path. All GDI
 * objects are released before the file is opened, so a failing fopen leaves none behind.
 */
#include "tests/e2e/driver/screen.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "tests/e2e/driver/driver.h"

namespace e2e {

void SaveScreenshot(const std::string& bmp_path) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  // GetDIBits needs the bitmap not to be selected into a device context, so it is swapped back out
  // first.
  SelectObject(mem, old);

  BITMAPINFOHEADER bi{};
  bi.biSize = sizeof bi;
  bi.biWidth = w;
  bi.biHeight = h;  // bottom-up, as BMP files store rows
  bi.biPlanes = 1;
  bi.biBitCount = 24;
  bi.biCompression = BI_RGB;
  // Rows are padded to 4 bytes: a width of 1366 gives 4098 bytes, rounded up to 4100.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<size_t>(stride) * h);
  GetDIBits(mem, bmp, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);

  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;  // "BM"
  // A 24-bit image has no colour table, so the pixels follow the two headers directly, at offset
  // 14 + 40 = 54.
  fh.bfOffBits = sizeof fh + sizeof bi;
  fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size());
  FILE* f = std::fopen(bmp_path.c_str(), "wb");
  if (!f) throw DriverError("cannot write " + bmp_path);
  std::fwrite(&fh, sizeof fh, 1, f);
  std::fwrite(&bi, sizeof bi, 1, f);
  std::fwrite(pixels.data(), 1, pixels.size(), f);
  std::fclose(f);
}

}  // namespace e2e
