// The format core's one error type: the bytes do not hold what their format
// promises. The core knows nothing of its callers' error codes; each reader
// turns this into its own kind of failure where it catches it.
#pragma once

#include <stdexcept>

namespace quarn {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read or a narrowing outside a byte view: the file is cut off or an
// offset or length in it is wrong.
class ByteRangeError : public FormatError {
 public:
  using FormatError::FormatError;
};

}  // namespace quarn
