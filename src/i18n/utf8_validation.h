// Strict UTF-8 check for text read from outside.
#pragma once

#include <string_view>

namespace quarn::i18n {

// True when every byte belongs to a well-formed UTF-8 sequence: no overlong
// forms, no surrogate codes, nothing above U+10FFFF, no truncated sequence.
bool is_valid_utf8(std::string_view bytes);

}  // namespace quarn::i18n
