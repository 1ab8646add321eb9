// The failures of the Windows service layer; all derive from the one base, Exception.
#pragma once

#include "base/exception.h"

class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

// A COM call that returned a failure HRESULT.
class EOleSysError : public Exception {
 public:
  EOleSysError(std::string message, long code) : Exception(std::move(message)), ErrorCode(code) {}
  long ErrorCode;
};

// An object that lacks an interface we asked it for.
class EIntfCastError : public Exception {
 public:
  using Exception::Exception;
};

// A Win32 call that failed; carries GetLastError's code.
class EWin32Error : public Exception {
 public:
  EWin32Error(std::string message, unsigned long code)
      : Exception(std::move(message)), ErrorCode(code) {}
  unsigned long ErrorCode;
};
