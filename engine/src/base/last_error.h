// Per-thread last error of the C interface: every call clears it on entry
// and sets it when it fails.
#pragma once

#include <string>

#include "base/engine_error.h"

namespace quarn {

struct LastError {
  ErrorCode code = ErrorCode::none;
  std::string message;
};

LastError& last_error() noexcept;
void clear_last_error() noexcept;
void set_last_error(ErrorCode code, std::string message) noexcept;

}  // namespace quarn
