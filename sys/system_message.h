// The texts users see for system error codes.
#pragma once

#include <string>

#include "sys/errors.h"

namespace sys {

// The message table's text for a code in the default language, at most 256 characters, without
// trailing control characters, blanks and full stops; empty when the system has none.
std::string SysErrorMessage(unsigned long code);

// The system's text for an HRESULT, or "OLE error %.8x" when it has none.
std::string OleErrorMessage(long hresult);
EOleSysError OleSysError(long hresult);

// "Win32 Error.  Code: %d.\n%s", or "A Win32 API function failed" for code 0.
std::string Win32ErrorMessage(unsigned long code);
EWin32Error Win32Error(unsigned long code);

}  // namespace sys
