// Failures of the zlib side of the restore; all carry the text "Compression error".
#pragma once

#include "base/exception.h"

class EZlibError : public Exception {
 public:
  using Exception::Exception;
};

// inflate failed on a chunk (or the chunk is not one whole zlib stream that fits its buffer).
class ECompressionError : public EZlibError {
 public:
  using EZlibError::EZlibError;
};

// The inflate stream could not be initialised.
class EDecompressionError : public EZlibError {
 public:
  using EZlibError::EZlibError;
};

namespace archive {
inline constexpr const char* kCompressionErrorText = "Compression error";
}
