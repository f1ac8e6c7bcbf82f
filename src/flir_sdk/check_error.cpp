/*
 * Turns the SDK's C texts and its last-error state into C++ strings and exceptions. Wrapper
 * methods call _check_error right after an SDK call, because it reads whatever error the SDK holds
 * at that moment. Texts that arrive as ACS_String objects are copied into std::string and then
 * freed here.
 */
#include "flir_sdk/check_error.h"

#include <string>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "format_core/unicode_text.h"

namespace flir_sdk {

std::string decode_utf8_lossy(const char* text) {
  if (text == nullptr) return {};
  return decode_utf8_lossy(std::string_view(text));
}

std::string decode_utf8_lossy(std::string_view bytes) {
  return quarn::decode_utf8_lossy(bytes);
}

std::vector<std::string> take_sdk_lines(ACS_String* text) {
  std::vector<std::string> lines;
  if (text == nullptr) return lines;
  std::string all;
  try {
    all = decode_utf8_lossy(sdk().ACS_String_get(text));
  } catch (...) {
    sdk().ACS_String_free(text);
    throw;
  }
  sdk().ACS_String_free(text);
  size_t start = 0;
  // Splits at newlines and drops empty pieces: "a\n\nb\n" gives "a" from 0 to 1, skips the empty
  // piece at 2, gives "b" from 3 to 4, and ends with start at 5, the size.
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    if (end > start) lines.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void _check_error(std::string_view context) {
  const ACS_Error error = sdk().ACS_getLastError();
  if (error.code == 0) return;
  const char* detail_text = sdk().ACS_getLastErrorMessage();
  // Copied before the next SDK call, which may replace the last error's text.
  const std::string detail = detail_text ? decode_utf8_lossy(detail_text) : std::string("unknown");
  std::string err_text;
  if (ACS_String* message = sdk().ACS_getErrorMessage(error); message != nullptr) {
    err_text = decode_utf8_lossy(sdk().ACS_String_get(message));
    sdk().ACS_String_free(message);
  }
  const std::string prefix = context.empty() ? std::string() : std::string(context) + ": ";
  throw FLIRSDKError(
      prefix + err_text + " (details: " + detail + ", code: " + std::to_string(error.code) + ")",
      static_cast<int>(error.code));
}

}  // namespace flir_sdk
