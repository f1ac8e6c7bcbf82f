/*
 * Keeps one error record per thread, made at that thread's first use, so a failure on one thread
 * never shows on another.
 */
#include "base/last_error.h"

#include <utility>

namespace quarn {

LastError& last_error() noexcept {
  thread_local LastError error;
  return error;
}

void clear_last_error() noexcept {
  auto& error = last_error();
  error.code = ErrorCode::none;
  error.message.clear();
}

void set_last_error(ErrorCode code, std::string message) noexcept {
  auto& error = last_error();
  error.code = code;
  error.message = std::move(message);
}

}  // namespace quarn
