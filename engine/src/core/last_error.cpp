/*
 * Keeps one error record per thread, created on that thread's first use, so setting or clearing it
 * leaves other threads' records untouched.
 */
#include "core/last_error.h"

#include <utility>

namespace quarn {

LastError& last_error() noexcept {
  thread_local LastError error;
  return error;
}

void clear_last_error() noexcept {
  auto& error = last_error();
  error.code = 0;
  error.message.clear();
}

void set_last_error(int32_t code, std::string message) noexcept {
  auto& error = last_error();
  error.code = code;
  error.message = std::move(message);
}

}  // namespace quarn
