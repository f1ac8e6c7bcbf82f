#pragma once
// Error kinds of the access layer. SDK failures are FLIRSDKError; a missing
// engine is FileNotFoundError; bad arguments are std::invalid_argument.
#include <stdexcept>
#include <string>

namespace flir_sdk {

class FLIRSDKError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  FLIRSDKError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}

  // The engine's error code (ACS_ERR_*); 0 for failures the access layer
  // reports itself (a null result, a bad file before the engine saw it).
  int code() const noexcept { return code_; }

 private:
  int code_ = 0;
};

class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace flir_sdk
