/*
 * Caches one GDI font: Get returns the held handle while face, height and italic match the last
 * description, and otherwise deletes it and creates another.
 */
#include "ui/font.h"

namespace ui {

FontHandle::~FontHandle() {
  if (handle_) DeleteObject(handle_);
}

HFONT FontHandle::Get(const TFont& font) {
  if (handle_ && made_.name == font.name && made_.height == font.height &&
      made_.italic == font.italic)
    return handle_;
  if (handle_) DeleteObject(handle_);
  LOGFONTA lf{};
  lf.lfHeight = -font.height;  // negative: character height, not cell height
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = font.italic ? TRUE : FALSE;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  // Longer face names are cut to LF_FACESIZE - 1 characters.
  lstrcpynA(lf.lfFaceName, font.name.c_str(), LF_FACESIZE);
  handle_ = CreateFontIndirectA(&lf);
  made_ = font;
  return handle_;
}

}  // namespace ui
