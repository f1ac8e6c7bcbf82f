#pragma once
// Turning the SDK's last error into FLIRSDKError, and decoding SDK texts.
#include <string>
#include <string_view>

namespace flir_sdk {

// Raises FLIRSDKError "{context}: {err_text} (details: {detail}, code: {code})"
// when the SDK's last error is set; the prefix is dropped for an empty context.
void _check_error(std::string_view context);

// UTF-8 with every invalid sequence replaced by U+FFFD; null gives "".
std::string decode_utf8_lossy(const char* text);
std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace flir_sdk
