// The TextInfo record (type 35): the image's text annotations.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fff_parser/fff_parser.h"

namespace fff_parser {

// The record's header, not read.
inline constexpr std::uint64_t TEXT_INFO_HEADER_SIZE = 12;

// The annotations of the record at [offset, offset + length) of the FFF block,
// in ascending order of their index. Labels and values pair up by index; a
// later field of the same index replaces an earlier one.
std::vector<TextAnnotation> _parse_text_info(std::span<const std::uint8_t> block, std::uint64_t offset,
                                             std::uint64_t length);

// Replaces each backslash followed by four hexadecimal digits by the character
// of that code, left to right. A high-surrogate escape directly followed by a
// low-surrogate escape becomes the one character they encode; any other
// surrogate code becomes U+FFFD, since UTF-8 cannot hold it.
std::string _decode_text_escapes(std::string_view text);

}  // namespace fff_parser
