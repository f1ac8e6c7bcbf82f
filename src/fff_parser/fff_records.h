// Steps 5 to 7 of reading an image: the FFF block's directory and the
// records of the two types this reader decodes.
#pragma once

#include <cstdint>
#include <span>

#include "fff_parser/fff_parser.h"

namespace fff_parser {

// Decodes every TextInfo and MeterLink record of the block in directory
// order. Entries whose record runs past the block and entries of other
// types are passed over.
FlirImageRecords _parse_fff_records(std::span<const std::uint8_t> block);

}  // namespace fff_parser
