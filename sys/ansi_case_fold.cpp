/*
 * Builds a 256-entry table that maps each byte of the ANSI code page to its lower-case byte
 * through its Unicode character. Bytes below 0x41, lead bytes and bytes without an exact
 * single-byte lower case map to themselves.
 */
#include "sys/ansi_case_fold.h"

#include <windows.h>

namespace sys {
namespace {

CaseFold::Table AnsiTable() {
  CaseFold::Table t{};
  for (int i = 0; i < 256; ++i) {
    t[i] = static_cast<unsigned char>(i);
    const char byte = static_cast<char>(i);
    // Lead bytes of a double-byte code page are no characters of their own.
    if (i < 0x41 || IsDBCSLeadByte(static_cast<BYTE>(i))) continue;
    wchar_t wide = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) != 1) continue;
    CharLowerBuffW(&wide, 1);
    char lower = 0;
    BOOL lossy = FALSE;
    // WC_NO_BEST_FIT_CHARS together with the lossy flag rejects a lower case that the code page
    // can only approximate.
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wide, 1, &lower, 1, nullptr, &lossy) ==
            1 &&
        !lossy)
      t[i] = static_cast<unsigned char>(lower);
  }
  return t;
}

}  // namespace

const CaseFold& AnsiCaseFold() {
  // A function-local static: the table is built on the first call and shared by every later call.
  static const CaseFold fold(AnsiTable());
  return fold;
}

}  // namespace sys
