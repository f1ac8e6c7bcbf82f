#pragma once
// Lossy decoding of outside texts: every byte sequence that is not valid in
// the source encoding becomes U+FFFD, the rest passes unchanged.
#include <string>
#include <string_view>

namespace flir_sdk {

// UTF-8 in, UTF-8 out; each maximal invalid subpart becomes one U+FFFD.
std::string utf8_replace_invalid(std::string_view bytes);

// ASCII in, UTF-8 out; each byte above 0x7F becomes U+FFFD.
std::string ascii_replace_invalid(std::string_view bytes);

}  // namespace flir_sdk
