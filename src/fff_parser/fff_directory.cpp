#include "fff_parser/fff_directory.h"

#include "format_core/fff_directory.h"

namespace fff_parser {

ByteOrder _detect_fff_byte_order(const ByteView& block) {
  return quarn::fff_version_order(block).value_or(ByteOrder::little);
}

std::vector<FffDirectoryEntry> _parse_fff_directory(std::span<const std::uint8_t> bytes) {
  const ByteView block(bytes);
  if (block.size() < quarn::kFffHeaderSize) return {};
  const ByteOrder order = _detect_fff_byte_order(block);
  const quarn::FffDirectoryPlace place = quarn::fff_directory_place_in(block.with_order(order));
  // The count is untrusted: only the entries inside the block are read.
  const ByteView directory = block.with_order(order).clipped(place.offset, place.offset + place.size);
  std::vector<FffDirectoryEntry> entries;
  entries.reserve(directory.size() / quarn::kFffDirectoryEntrySize);
  quarn::for_each_fff_directory_entry(directory, [&](const quarn::FffDirectoryEntry& entry) {
    // The first word of the 32-bit field as it lies in the block.
    const auto version =
        static_cast<std::uint16_t>(order == ByteOrder::big ? entry.version >> 16 : entry.version);
    entries.push_back({entry.type, entry.subtype, version, entry.offset, entry.length});
  });
  return entries;
}

}  // namespace fff_parser
