/*
 * Turns Win32 codes and HRESULTs into the text users see, and into EWin32Error or EOleSysError
 * objects that carry both the text and the code.
 */
#include "sys/system_message.h"

#include <windows.h>

namespace sys {

std::string SysErrorMessage(unsigned long code) {
  char buffer[256];
  // A failed lookup returns a length of 0, which yields an empty text.
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
      nullptr, code, 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, length);
  // Trims line breaks, blanks and final full stops, so "The file exists.\r\n" becomes "The file
  // exists".
  while (!text.empty() && (static_cast<unsigned char>(text.back()) <= 32 || text.back() == '.')) {
    text.pop_back();
  }
  return text;
}

std::string OleErrorMessage(long hresult) {
  std::string text = SysErrorMessage(static_cast<unsigned long>(hresult));
  if (!text.empty()) return text;
  char buffer[32];
  // The system's formatter: the C library's would bring its floating-point printer along.
  wsprintfA(buffer, "OLE error %08lx", static_cast<unsigned long>(hresult));
  return buffer;
}

EOleSysError OleSysError(long hresult) { return EOleSysError(OleErrorMessage(hresult), hresult); }

std::string Win32ErrorMessage(unsigned long code) {
  if (code == 0) return "A Win32 API function failed";
  // Code 5 gives "Win32 Error.  Code: 5.\n" followed by the system's text for that code.
  return "Win32 Error.  Code: " + std::to_string(code) + ".\n" + SysErrorMessage(code);
}

EWin32Error Win32Error(unsigned long code) { return EWin32Error(Win32ErrorMessage(code), code); }

}  // namespace sys
