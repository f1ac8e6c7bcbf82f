/*
 * Serializes a block as header, directory and records, in that order. Sizes are settled first,
 * because the header stores the total length and each entry stores the offset of bytes not yet
 * written. Entries and record bytes are then written in two passes over the same list, and the
 * running offset is right only while both passes keep the same order.
 */
#include "container/fff_writer.h"

#include <algorithm>
#include <limits>

#include "base/engine_error.h"
#include "container/fff_checksums.h"
#include "format_core/byte_writer.h"

namespace quarn {
namespace {

constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kEntrySize = 32;

}  // namespace

std::vector<uint8_t> write_fff_block(const FffBlock& block) {
  // With 14 slots reserved and 20 records, 20 slots are written and the first record starts at 64
  // + 20 * 32 = 704.
  auto slots = static_cast<uint32_t>(std::max<size_t>(block.directory_slots, block.records.size()));
  uint64_t offset = kHeaderSize + uint64_t{slots} * kEntrySize;
  uint64_t total = offset;
  for (const auto& record : block.records) total += record.bytes.size();
  // Offsets and lengths are 32-bit fields; bounding the total here keeps the casts below from
  // losing bits.
  if (total > std::numeric_limits<uint32_t>::max())
    throw EngineError(ErrorCode::file_write, "FFF block too large to write");

  ByteWriter out(block.big_endian_header ? ByteOrder::big : ByteOrder::little);
  out.append(std::vector<uint8_t>{'F', 'F', 'F', 0});
  out.text(block.creator, 16);
  out.u32(block.format_version);
  out.u32(kHeaderSize);
  out.u32(slots);
  out.u32(block.next_index_id);
  out.u16(block.big_endian_header ? 0 : 1);
  // The fields so far take 38 bytes; these zeros lead up to offset 52, and three 32-bit values
  // complete the 64.
  out.zeros(14);
  out.u32(static_cast<uint32_t>(total));  // cameras keep the block length here
  out.u32(0);
  out.u32(0);  // header checksum: readers do not check it

  for (const auto& record : block.records) {
    out.u16(record.type);
    out.u16(record.subtype);
    out.u32(record.version);
    out.u32(record.index_id);
    out.u32(static_cast<uint32_t>(offset));
    out.u32(static_cast<uint32_t>(record.bytes.size()));
    out.u32(record.parent);
    out.u32(record.object_number);
    // Computed afresh instead of copying record.checksum, so a record with replaced bytes still
    // gets a matching sum.
    out.u32(fff_crc32(record.bytes));
    offset += record.bytes.size();
  }
  // Zeroed slots have type 0, which the reader skips, and they fill the space already counted in
  // the first record's offset.
  out.zeros(size_t{slots - block.records.size()} * kEntrySize);
  for (const auto& record : block.records) out.append(record.bytes);
  return out.take();
}

}  // namespace quarn
