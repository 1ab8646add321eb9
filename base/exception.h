// The one base of every failure the programs raise: it carries the text for the user.
// Layer-specific classes (archive, registry, COM, ...) live with their layer.
#pragma once

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Raised by the wizard's checks and the installation sequence with a text for the user.
class ECustomError : public Exception {
 public:
  using Exception::Exception;
};

// A text that is not a valid number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// An input/output failure that carries the system error code.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int code) : Exception(std::move(message)), ErrorCode(code) {}
  int ErrorCode;
};
