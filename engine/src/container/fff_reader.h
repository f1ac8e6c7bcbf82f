// Reading an FFF block: the 64-byte header, the record directory and the
// records it points at. The header and directory have one byte order (found
// from the version field); each record has its own, which its codec finds.
#pragma once

#include <cstdint>
#include <vector>

#include "container/fff_block.h"
#include "format_core/fff_directory.h"

namespace quarn {

// Byte order of the header: the version at 0x14 read big-endian if that gives
// 100..199, else little-endian if that does; throws EngineError(ErrorCode::corrupt)
// when neither fits.
ByteOrder fff_header_order(ByteView block);

// Throws EngineError: ErrorCode::not_thermal without the FFF magic,
// ErrorCode::unsupported for the old AFF variant, ErrorCode::corrupt when the
// header, the directory or a record lies outside the block.
FffBlock read_fff_block(ByteView block);
// The same into `out`, reusing its record buffers (a sequence player reads
// frame after frame without allocating). `out` is undefined after a throw.
void read_fff_block_into(ByteView block, FffBlock& out);
// The same from a block held in memory that is no longer needed (the joined
// FLIR segments of a JPEG): the largest record, the raw counts, takes over
// `block`'s storage instead of being copied, so opening touches fewer fresh
// pages. `block` is left valid but unspecified.
void read_fff_block_adopting(std::vector<uint8_t>&& block, FffBlock& out);

// Where the FFF block that starts `bytes` ends, from its header and
// directory alone (no record is read; see fff_extent_in). Throws
// EngineError(ErrorCode::corrupt) when the header or the directory lies
// outside `bytes`; records may (the block may be cut off).
FffExtent fff_block_extent(ByteView bytes);

// The same from the block's first kFffHeaderSize bytes and its directory
// read separately (a recording's headers read without mapping its pixels).
// fff_directory_place says where the directory lies, relative to the block.
FffDirectoryPlace fff_directory_place(ByteView header);
FffExtent fff_block_extent(ByteView header, ByteView directory);
uint64_t fff_block_length(ByteView bytes);

// Where each used directory entry's record lies, in directory order, from
// the header and directory alone. Throws EngineError(ErrorCode::corrupt) when
// the header or the directory lies outside `bytes`; records may.
struct FffRecordPlace {
  uint16_t type = 0;
  uint64_t offset = 0;
  uint64_t length = 0;
};
std::vector<FffRecordPlace> fff_record_places(ByteView bytes);

// The bytes of the first record of `type` in the block, without copying;
// an empty view when there is none. Throws EngineError(ErrorCode::corrupt) when
// the directory or that record lies outside the block.
ByteView fff_record_view(ByteView block, uint16_t type);

}  // namespace quarn
