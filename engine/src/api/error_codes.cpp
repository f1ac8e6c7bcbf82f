/*
 * Translates the engine's ErrorCode values into ACS_ERR_* numbers, and those numbers into English
 * text. The two steps chain: the number made by the first is what a caller later hands to the
 * second. Neither can fail, as an unmatched input falls through to a fixed answer behind the
 * switch.
 */
#include "api/error_codes.h"

namespace quarn {

int32_t to_interface_code(ErrorCode code) noexcept {
  switch (code) {
    case ErrorCode::none:
      return 0;
    case ErrorCode::invalid_argument:
      return ACS_ERR_INVALID_ARGUMENT;
    case ErrorCode::null_handle:
      return ACS_ERR_NULL_HANDLE;
    case ErrorCode::file_not_found:
      return ACS_ERR_FILE_NOT_FOUND;
    case ErrorCode::file_read:
      return ACS_ERR_FILE_READ;
    case ErrorCode::file_write:
      return ACS_ERR_FILE_WRITE;
    case ErrorCode::not_thermal:
      return ACS_ERR_NOT_THERMAL;
    case ErrorCode::corrupt:
      return ACS_ERR_CORRUPT;
    case ErrorCode::unsupported:
      return ACS_ERR_UNSUPPORTED;
    case ErrorCode::out_of_range:
      return ACS_ERR_OUT_OF_RANGE;
    case ErrorCode::no_data:
      return ACS_ERR_NO_DATA;
    case ErrorCode::not_implemented:
      return ACS_ERR_NOT_IMPLEMENTED;
    case ErrorCode::out_of_memory:
      return ACS_ERR_OUT_OF_MEMORY;
    case ErrorCode::internal:
      return ACS_ERR_INTERNAL;
    case ErrorCode::wrong_state:
      return ACS_ERR_WRONG_STATE;
    case ErrorCode::camera_unreachable:
      return ACS_ERR_CAMERA_UNREACHABLE;
    case ErrorCode::connection_lost:
      return ACS_ERR_CONNECTION_LOST;
    case ErrorCode::no_device_access:
      return ACS_ERR_NO_DEVICE_ACCESS;
  }
  // Reached only by a value that matches no case above. Leaving out a default label lets compilers
  // warn when a new enumerator has no case.
  return ACS_ERR_INTERNAL;
}

const char* error_code_text(int32_t code) noexcept {
  switch (code) {
// The list in the C header expands to one case per entry, so a new entry there gets its text here
// without an edit.
#define ACS_X_CASE(name, value, text) \
  case value:                         \
    return text;
    ACS_ERROR_CODES(ACS_X_CASE)
#undef ACS_X_CASE
  }
  return "Unknown error";
}

}  // namespace quarn
