#include "container/fff_reader.h"

#include <algorithm>
#include <string>

#include "container/fff_checksums.h"
#include "core/engine_error.h"

namespace quarn {

namespace {

constexpr uint8_t kFffMagic[] = {'F', 'F', 'F', 0};
constexpr uint8_t kAffMagic[] = {'A', 'F', 'F', 0};

bool plausible_version(uint32_t version) noexcept {
  return version >= 100 && version < 200;
}

struct DirectoryEntry {
  uint16_t type;
  uint16_t subtype;
  uint32_t version;
  uint32_t index_id;
  uint32_t offset;
  uint32_t length;
  uint32_t parent;
  uint32_t object_number;
  uint32_t checksum;
};

DirectoryEntry read_entry(ByteView entry) {
  return {entry.u16_at(0x00), entry.u16_at(0x02), entry.u32_at(0x04), entry.u32_at(0x08), entry.u32_at(0x0C),
          entry.u32_at(0x10), entry.u32_at(0x14), entry.u32_at(0x18), entry.u32_at(0x1C)};
}

std::string hex(uint32_t value) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "0x";
  bool started = false;
  for (int shift = 28; shift >= 0; shift -= 4) {
    const unsigned digit = (value >> shift) & 0xF;
    if (digit != 0 || started || shift < 8) {
      text.push_back(digits[digit]);
      started = true;
    }
  }
  return text;
}

ByteView directory_of(ByteView block) {
  const uint32_t offset = block.u32_at(0x18);
  const uint32_t count = block.u32_at(0x1C);
  const uint64_t size = checked_byte_count(count, kFffDirectoryEntrySize);
  if (!block.contains(offset, size)) {
    throw EngineError(ACS_ERR_CORRUPT, "FFF record directory (" + std::to_string(count) +
                                           " entries at offset " + std::to_string(offset) +
                                           ") lies outside the " + std::to_string(block.size()) +
                                           "-byte FFF block");
  }
  return block.sub_view(offset, size);
}

}  // namespace

bool looks_like_fff(ByteView bytes) noexcept {
  return bytes.starts_with(kFffMagic);
}

bool looks_like_aff(ByteView bytes) noexcept {
  return bytes.starts_with(kAffMagic);
}

ByteOrder fff_header_order(ByteView block) {
  if (!block.contains(0, kFffHeaderSize)) {
    throw EngineError(ACS_ERR_CORRUPT, "FFF header truncated (" + std::to_string(block.size()) + " bytes)");
  }
  if (plausible_version(block.with_order(ByteOrder::big).u32_at(0x14))) return ByteOrder::big;
  if (plausible_version(block.with_order(ByteOrder::little).u32_at(0x14))) return ByteOrder::little;
  throw EngineError(ACS_ERR_CORRUPT, "FFF header has no readable format version");
}

FffBlock read_fff_block(ByteView block) {
  if (block.starts_with(kAffMagic))
    throw EngineError(ACS_ERR_UNSUPPORTED, "old AFF thermal files are not supported");
  if (!looks_like_fff(block)) throw EngineError(ACS_ERR_NOT_THERMAL, "no FFF thermal data block");
  block = block.with_order(fff_header_order(block));

  FffBlock fff;
  fff.big_endian_header = block.order() == ByteOrder::big;
  fff.creator = block.text_at(0x04, 16);
  fff.format_version = block.u32_at(0x14);
  fff.directory_slots = block.u32_at(0x1C);
  fff.next_index_id = block.u32_at(0x20);

  const ByteView directory = directory_of(block);
  uint64_t copied = 0;
  for (uint64_t at = 0; at < directory.size(); at += kFffDirectoryEntrySize) {
    const DirectoryEntry entry = read_entry(directory.sub_view(at, kFffDirectoryEntrySize));
    if (entry.type == 0) continue;
    if (!block.contains(entry.offset, entry.length)) {
      throw EngineError(ACS_ERR_CORRUPT,
                        "FFF record " + hex(entry.type) + " (" + std::to_string(entry.length) +
                            " bytes at offset " + std::to_string(entry.offset) + ") lies outside the " +
                            std::to_string(block.size()) + "-byte FFF block; the file may be truncated");
    }
    // Records do not overlap in real files; a directory pointing many times at
    // the same bytes must not multiply them in memory.
    copied += entry.length;
    if (copied > 2 * block.size()) throw EngineError(ACS_ERR_CORRUPT, "FFF records overlap implausibly");
    const auto bytes = block.sub_view(entry.offset, entry.length).bytes();
    fff.records.push_back({entry.type, entry.subtype, entry.version, entry.index_id, entry.parent,
                           entry.object_number, entry.checksum,
                           std::vector<uint8_t>(bytes.begin(), bytes.end())});
  }
  fff.warnings = check_fff_checksums(block, fff);
  return fff;
}

uint64_t fff_block_length(ByteView bytes) {
  if (!looks_like_fff(bytes)) throw EngineError(ACS_ERR_NOT_THERMAL, "no FFF thermal data block");
  const ByteView block = bytes.with_order(fff_header_order(bytes));
  const ByteView directory = directory_of(block);
  const uint64_t directory_end = uint64_t{block.u32_at(0x18)} + directory.size();
  const uint32_t stated = block.u32_at(0x34);
  if (stated != 0 && stated >= directory_end) return stated;
  uint64_t end = directory_end;
  for (uint64_t at = 0; at < directory.size(); at += kFffDirectoryEntrySize) {
    const DirectoryEntry entry = read_entry(directory.sub_view(at, kFffDirectoryEntrySize));
    if (entry.type != 0) end = std::max(end, uint64_t{entry.offset} + entry.length);
  }
  return end;
}

}  // namespace quarn
