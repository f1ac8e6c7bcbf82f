#pragma once
// Error kinds of the access layer. SDK failures are FLIRSDKError; a missing
// engine is FileNotFoundError; bad arguments are std::invalid_argument.
#include <stdexcept>
#include <string>

namespace flir_sdk {

class FLIRSDKError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace flir_sdk
