// Per-thread last error of the C interface: every call clears it on entry
// and sets it when it fails.
#pragma once

#include <cstdint>
#include <string>

namespace quarn {

struct LastError {
  int32_t code = 0;
  std::string message;
};

LastError& last_error() noexcept;
void clear_last_error() noexcept;
void set_last_error(int32_t code, std::string message) noexcept;

}  // namespace quarn
