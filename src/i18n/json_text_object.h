// The reader of the one JSON shape translation files have: an object whose
// members are all texts.
#pragma once

#include <string_view>

#include "i18n/i18n.h"

namespace quarn::i18n {

// Parses `json` (already checked to be UTF-8) as strict RFC 8259 JSON holding
// one object of strings. Anything else, including a member whose value is a
// number, null, an array or an object, an escape naming a lone surrogate, a
// comment or content after the object, throws TranslationFileError with the
// reason (and, for malformed JSON, the byte offset). A repeated key keeps its
// last text.
TranslationTable parse_json_text_object(std::string_view json);

}  // namespace quarn::i18n
