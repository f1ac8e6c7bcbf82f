// The engine's one error type inside C++: a code from the C interface and a
// detail message. The API layer turns it into the thread's last error.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "atlas_c_sdk.h"
#include "format_core/format_error.h"

namespace quarn {

class EngineError : public std::runtime_error {
 public:
  EngineError(int32_t code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int32_t code() const noexcept { return code_; }

 private:
  int32_t code_;
};

// Damaged bytes found by the format core, as the engine reports them.
inline EngineError corrupt_error(const FormatError& error) {
  return EngineError(ACS_ERR_CORRUPT, error.what());
}

// Text of an error code, as listed next to the codes in the C header.
const char* error_code_text(int32_t code) noexcept;

}  // namespace quarn
