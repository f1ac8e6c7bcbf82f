/*
 * Turns the bytes of an FFF block into an FffBlock, or tells where its records and its end lie
 * without copying them. The full readers share read_block, which settles the byte order first,
 * since later header and directory fields are read through the reordered view. It then takes the
 * header fields and walks the directory, checking each used record's range before touching its
 * bytes. A layout that does not fit throws, while a failed checksum only adds a warning. The
 * lookup functions go through the same magic, byte order and directory checks.
 */
#include "container/fff_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/engine_error.h"
#include "container/fff_checksums.h"

namespace quarn {

namespace {

// Drops leading zeros but keeps at least two digits, through the shift < 8 test: 0x1 gives "0x01"
// and 0x120 gives "0x120".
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

// Expects a view already set to the header's byte order. Offset and size come from the file, so
// they are checked before the directory is cut out.
ByteView directory_of(ByteView block) {
  const auto [offset, size] = fff_directory_place_in(block);
  if (!block.contains(offset, size)) {
    throw EngineError(ErrorCode::corrupt,
                      "FFF record directory (" + std::to_string(size / kFffDirectoryEntrySize) +
                          " entries at offset " + std::to_string(offset) + ") lies outside the " +
                          std::to_string(block.size()) + "-byte FFF block");
  }
  return block.sub_view(offset, size);
}

}  // namespace

ByteOrder fff_header_order(ByteView block) {
  if (!block.contains(0, kFffHeaderSize)) {
    throw EngineError(ErrorCode::corrupt,
                      "FFF header truncated (" + std::to_string(block.size()) + " bytes)");
  }
  if (const std::optional<ByteOrder> order = fff_version_order(block)) return *order;
  throw EngineError(ErrorCode::corrupt, "FFF header has no readable format version");
}

FffBlock read_fff_block(ByteView block) {
  FffBlock fff;
  read_fff_block_into(block, fff);
  return fff;
}

namespace {

// Directory position of the largest record (the raw counts in every real
// file); the directory's size when it lists none.
uint64_t largest_entry(ByteView directory) {
  // The directory's size serves as "none found", because no entry starts there. The first used
  // entry is taken even with length 0, and on a tie the earlier one stays. Lengths are not
  // range-checked here; read_block does that before using the record.
  uint64_t largest = directory.size();
  uint32_t largest_length = 0;
  for (uint64_t at = 0; at < directory.size(); at += kFffDirectoryEntrySize) {
    const FffDirectoryEntry entry = read_fff_directory_entry(directory.sub_view(at, kFffDirectoryEntrySize));
    if (entry.type != 0 && (largest == directory.size() || entry.length > largest_length)) {
      largest = at;
      largest_length = entry.length;
    }
  }
  return largest;
}

// Reads `block` into `fff`. With `storage` (the vector `block` views), the
// largest record takes over that vector instead of being copied out of it.
void read_block(ByteView block, FffBlock& fff, std::vector<uint8_t>* storage) {
  // Tested ahead of the general magic check so that these files get their own error instead of
  // "not thermal".
  if (looks_like_aff(block))
    throw EngineError(ErrorCode::unsupported, "old AFF thermal files are not supported");
  if (!looks_like_fff(block)) throw EngineError(ErrorCode::not_thermal, "no FFF thermal data block");
  block = block.with_order(fff_header_order(block));

  fff.big_endian_header = block.order() == ByteOrder::big;
  fff.creator = block.text_at(0x04, 16);
  fff.format_version = block.u32_at(0x14);
  fff.directory_slots = block.u32_at(0x1C);
  fff.next_index_id = block.u32_at(0x20);
  // `fff` may still hold the previous frame, whose warnings must not carry over.
  fff.warnings.clear();
  if (auto warning = header_checksum_warning(block)) fff.warnings.push_back(std::move(*warning));

  const ByteView directory = directory_of(block);
  // Without storage this is the directory's size, which `at` never reaches inside the loop, so
  // every record is copied.
  const uint64_t adopted_entry = storage != nullptr ? largest_entry(directory) : directory.size();
  FffRecordPlace adopted{};
  size_t adopted_record = 0;
  uint64_t copied = 0;
  size_t used = 0;
  for (uint64_t at = 0; at < directory.size(); at += kFffDirectoryEntrySize) {
    const FffDirectoryEntry entry = read_fff_directory_entry(directory.sub_view(at, kFffDirectoryEntrySize));
    if (entry.type == 0) continue;
    if (!block.contains(entry.offset, entry.length)) {
      throw EngineError(ErrorCode::corrupt,
                        "FFF record " + hex(entry.type) + " (" + std::to_string(entry.length) +
                            " bytes at offset " + std::to_string(entry.offset) + ") lies outside the " +
                            std::to_string(block.size()) + "-byte FFF block; the file may be truncated");
    }
    // Records do not overlap in real files; a directory pointing many times at
    // the same bytes must not multiply them in memory.
    copied += entry.length;
    // The total includes the adopted record. A 1000-byte block may list records adding up to 2000
    // bytes; one byte more is refused, before the record that exceeds the limit is copied.
    if (copied > 2 * block.size()) throw EngineError(ErrorCode::corrupt, "FFF records overlap implausibly");
    // Existing elements are refilled in place so their byte buffers keep their capacity; a new one
    // is added only when this block has more records than the last.
    if (used == fff.records.size()) fff.records.emplace_back();
    FffRecord& record = fff.records[used++];
    record.type = entry.type;
    record.subtype = entry.subtype;
    record.version = entry.version;
    record.index_id = entry.index_id;
    record.parent = entry.parent;
    record.object_number = entry.object_number;
    record.checksum = entry.checksum;
    const auto bytes = block.sub_view(entry.offset, entry.length).bytes();
    // The checksum is taken from the block itself, so it also covers the record whose copy is
    // skipped below.
    if (auto warning = record_checksum_warning(record, bytes)) fff.warnings.push_back(std::move(*warning));
    // Only the place is noted for now. Moving the bytes here would overwrite records the loop has
    // yet to read.
    if (at == adopted_entry) {
      adopted = {entry.type, entry.offset, entry.length};
      // Kept as an index because a later emplace_back may reallocate the vector and leave a
      // reference dangling.
      adopted_record = used - 1;
      continue;
    }
    record.bytes.assign(bytes.begin(), bytes.end());
  }
  // Cuts off elements left from an earlier block that had more records.
  fff.records.resize(used);
  if (adopted_entry == directory.size()) return;
  // Every other record is copied by now, so the block's bytes may move.
  std::vector<uint8_t>& bytes = *storage;
  // Source and destination overlap when the record is longer than its offset, so memcpy would not
  // do. The resize then shrinks the vector without reallocating, and the move hands its buffer to
  // the record. From here on `block` no longer shows the original contents and must not be read.
  std::memmove(bytes.data(), bytes.data() + adopted.offset, adopted.length);
  bytes.resize(adopted.length);
  fff.records[adopted_record].bytes = std::move(bytes);
}

}  // namespace

void read_fff_block_into(ByteView block, FffBlock& fff) {
  read_block(block, fff, nullptr);
}

void read_fff_block_adopting(std::vector<uint8_t>&& block, FffBlock& fff) {
  // The view and the pointer refer to the same vector, which is what lets read_block shift the
  // bytes it has been reading.
  read_block(ByteView(block), fff, &block);
}

std::vector<FffRecordPlace> fff_record_places(ByteView bytes) {
  if (!looks_like_fff(bytes)) throw EngineError(ErrorCode::not_thermal, "no FFF thermal data block");
  const ByteView block = bytes.with_order(fff_header_order(bytes));
  const ByteView directory = directory_of(block);
  std::vector<FffRecordPlace> places;
  for_each_fff_directory_entry(directory, [&](const FffDirectoryEntry& entry) {
    // Free slots are left out, so a position in the result is not a directory slot number.
    if (entry.type != 0) places.push_back({entry.type, entry.offset, entry.length});
  });
  return places;
}

FffDirectoryPlace fff_directory_place(ByteView header) {
  if (!looks_like_fff(header)) throw EngineError(ErrorCode::not_thermal, "no FFF thermal data block");
  return fff_directory_place_in(header.with_order(fff_header_order(header)));
}

FffExtent fff_block_extent(ByteView header, ByteView directory) {
  const FffDirectoryPlace place = fff_directory_place(header);
  // The directory arrives separately from the header, so its size must match exactly what the
  // header announces; a short read is reported here.
  if (directory.size() != place.size) {
    throw EngineError(ErrorCode::corrupt, "FFF record directory cut off (" +
                                              std::to_string(directory.size()) + " of " +
                                              std::to_string(place.size) + " bytes)");
  }
  const ByteView block = header.with_order(fff_header_order(header));
  return fff_extent_in(block, place, directory.with_order(block.order()));
}

FffExtent fff_block_extent(ByteView bytes) {
  // Called only for its exceptions: bytes without the FFF magic must fail as not_thermal before
  // the directory lookup can report them as corrupt.
  fff_directory_place(bytes);  // the checks, in the same order as before
  return fff_block_extent(bytes, directory_of(bytes.with_order(fff_header_order(bytes))));
}

uint64_t fff_block_length(ByteView bytes) {
  return fff_block_extent(bytes).length;
}

ByteView fff_record_view(ByteView bytes, uint16_t type) {
  // The list covers only the header and directory, so the record's own range is first tested by
  // sub_view. Each call walks the whole directory again; fetch the places once when several types
  // are needed.
  for (const FffRecordPlace& place : fff_record_places(bytes)) {
    if (place.type == type) return bytes.sub_view(place.offset, place.length);
  }
  return {};
}

}  // namespace quarn
