// The one place where the engine's error codes meet the interface's numbers.
#pragma once

#include <cstdint>

#include "atlas_c_sdk.h"
#include "base/engine_error.h"

namespace quarn {

// The ACS_ERR_* number of a code (0 for none).
int32_t to_interface_code(ErrorCode code) noexcept;

// An ACS_Error for a callback of the interface.
inline ACS_Error to_interface_error(ErrorCode code) noexcept {
  return ACS_Error{to_interface_code(code), nullptr};
}

// Text of an interface error number, as listed next to the codes in the C header.
const char* error_code_text(int32_t code) noexcept;

}  // namespace quarn
