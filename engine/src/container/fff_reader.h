// Reading an FFF block: the 64-byte header, the record directory and the
// records it points at. The header and directory have one byte order (found
// from the version field); each record has its own, which its codec finds.
#pragma once

#include <cstdint>

#include "container/fff_block.h"
#include "io/byte_view.h"

namespace quarn {

inline constexpr uint64_t kFffHeaderSize = 64;
inline constexpr uint64_t kFffDirectoryEntrySize = 32;

bool looks_like_fff(ByteView bytes) noexcept;
// The old Agema variant, which read_fff_block refuses as unsupported.
bool looks_like_aff(ByteView bytes) noexcept;

// Byte order of the header: the version at 0x14 read big-endian if that gives
// 100..199, else little-endian if that does; throws EngineError(ACS_ERR_CORRUPT)
// when neither fits.
ByteOrder fff_header_order(ByteView block);

// Throws EngineError: ACS_ERR_NOT_THERMAL without the FFF magic,
// ACS_ERR_UNSUPPORTED for the old AFF variant, ACS_ERR_CORRUPT when the
// header, the directory or a record lies outside the block.
FffBlock read_fff_block(ByteView block);

// Length of the FFF block that starts `bytes` (a frame of a sequence): the
// header's total-length field when it is plausible, otherwise the end of the
// directory or of the farthest record.
uint64_t fff_block_length(ByteView bytes);

}  // namespace quarn
