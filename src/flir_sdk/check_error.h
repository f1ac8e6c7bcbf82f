#pragma once
// Turning the SDK's last error into FLIRSDKError, and decoding SDK texts.
#include <string>
#include <string_view>
#include <vector>

#include "atlas_c_sdk.h"

namespace flir_sdk {

// Raises FLIRSDKError "{context}: {err_text} (details: {detail}, code: {code})"
// when the SDK's last error is set; the prefix is dropped for an empty context.
void _check_error(std::string_view context);

// UTF-8 with every invalid sequence replaced by U+FFFD; null gives "".
std::string decode_utf8_lossy(const char* text);
std::string decode_utf8_lossy(std::string_view bytes);

// The non-empty lines of an SDK text, which is freed; null gives none.
std::vector<std::string> take_sdk_lines(ACS_String* text);

}  // namespace flir_sdk
