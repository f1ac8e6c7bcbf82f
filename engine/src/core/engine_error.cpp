/*
 * Maps error codes to texts through switch cases expanded from the ACS_ERROR_CODES list, so both
 * stay together.
 */
#include "core/engine_error.h"

namespace quarn {

const char* error_code_text(int32_t code) noexcept {
  switch (code) {
#define ACS_X_CASE(name, value, text) \
  case value:                         \
    return text;
    ACS_ERROR_CODES(ACS_X_CASE)
#undef ACS_X_CASE
  }
  return "Unknown error";
}

}  // namespace quarn
