// The record directory of an FFF block, as this reader hands it on.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "format_core/byte_view.h"

namespace fff_parser {

using quarn::ByteOrder;
using quarn::ByteView;

// One 32-byte directory entry. Offset and length count from the start of the
// block; only type, offset and length are used further. The version is the
// first 16-bit word of the entry's version field.
struct FffDirectoryEntry {
  std::uint16_t type = 0;
  std::uint16_t subtype = 0;
  std::uint16_t version = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;

  bool operator==(const FffDirectoryEntry&) const = default;
};

// Byte order of the header and directory, told by the format version at
// offset 20 (100 to 199 when read the right way round); little-endian when
// neither reading fits. The block must hold at least 24 bytes.
ByteOrder _detect_fff_byte_order(const ByteView& block);

// The entries in file order, up to the last one that lies wholly inside the
// block. A block shorter than the FFF header has none.
std::vector<FffDirectoryEntry> _parse_fff_directory(std::span<const std::uint8_t> block);

}  // namespace fff_parser
