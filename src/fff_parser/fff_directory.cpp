#include "fff_parser/fff_directory.h"

#include <algorithm>

#include "fff_parser/fff_constants.h"

namespace fff_parser {
namespace {

constexpr std::uint64_t VERSION_OFFSET = 20;
constexpr std::uint64_t DIRECTORY_OFFSET_OFFSET = 24;
constexpr std::uint64_t ENTRY_COUNT_OFFSET = 28;
constexpr std::uint64_t ENTRY_SIZE = 32;
constexpr std::uint32_t FIRST_VERSION = 100;
constexpr std::uint32_t LAST_VERSION = 199;

bool is_plausible_version(std::uint32_t version) {
  return version >= FIRST_VERSION && version <= LAST_VERSION;
}

FffDirectoryEntry read_entry(const ByteView& entry, ByteOrder order) {
  return FffDirectoryEntry{entry.u16(0, order), entry.u16(2, order), entry.u16(4, order),
                           entry.u32(12, order), entry.u32(16, order)};
}

}  // namespace

ByteOrder _detect_fff_byte_order(const ByteView& block) {
  if (is_plausible_version(block.u32(VERSION_OFFSET, ByteOrder::BIG))) return ByteOrder::BIG;
  // A little-endian version in range and an implausible one both mean little-endian.
  return ByteOrder::LITTLE;
}

std::vector<FffDirectoryEntry> _parse_fff_directory(std::span<const std::uint8_t> bytes) {
  const ByteView block(bytes);
  if (block.size() < FFF_HEADER_SIZE) return {};
  const ByteOrder order = _detect_fff_byte_order(block);
  const std::uint64_t directory_offset = block.u32(DIRECTORY_OFFSET_OFFSET, order);
  const std::uint64_t entry_count = block.u32(ENTRY_COUNT_OFFSET, order);

  std::vector<FffDirectoryEntry> entries;
  // The count is untrusted: reserve no more than the block could hold.
  entries.reserve(std::min(entry_count, block.size() / ENTRY_SIZE));
  for (std::uint64_t i = 0; i < entry_count; ++i) {
    const std::uint64_t entry_offset = directory_offset + ENTRY_SIZE * i;
    if (!block.contains(entry_offset, ENTRY_SIZE)) break;
    entries.push_back(read_entry(block.sub(entry_offset, ENTRY_SIZE), order));
  }
  return entries;
}

}  // namespace fff_parser
