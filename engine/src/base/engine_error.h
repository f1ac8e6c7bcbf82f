// The engine's one error type inside C++: a code of the engine's own and a
// detail message. Only the C surface (api/) turns codes into the interface's
// numbers; the thread's last error keeps the engine's code.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "format_core/format_error.h"

namespace quarn {

enum class ErrorCode : int32_t {
  none,
  invalid_argument,
  null_handle,
  file_not_found,
  file_read,
  file_write,
  not_thermal,
  corrupt,
  unsupported,
  out_of_range,
  no_data,
  not_implemented,
  out_of_memory,
  internal,
  wrong_state,
  camera_unreachable,
  connection_lost,
  no_device_access,
};

class EngineError : public std::runtime_error {
 public:
  EngineError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ErrorCode code() const noexcept { return code_; }

 private:
  ErrorCode code_;
};

// Damaged bytes found by the format core, as the engine reports them.
inline EngineError corrupt_error(const FormatError& error) {
  return EngineError(ErrorCode::corrupt, error.what());
}

}  // namespace quarn
