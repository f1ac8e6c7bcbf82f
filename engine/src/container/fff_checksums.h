// CRC-32 checks of an FFF block (fff-format.md §1.7). A mismatch is damage to
// report, not a reason to refuse the file: the image still opens and the
// warning travels with it (FffBlock::warnings, ACS_ThermalImage_getWarnings).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "container/fff_block.h"
#include "format_core/byte_view.h"

namespace quarn {

// The standard CRC-32 (zlib polynomial) of `bytes`.
uint32_t fff_crc32(std::span<const uint8_t> bytes) noexcept;

// The warning for a failed check of `block`'s header and directory, in the
// byte order fff_header_order found (already bounds-checked by the reader):
// a non-zero header checksum of a little-endian header (ResearchIR / .csq
// frames) that differs from the CRC-32 of the 64-byte header with the
// checksum field zeroed, followed by the whole directory. Camera files with a
// big-endian header use another, unknown scheme there (the formula does not
// reproduce any sample's value), so their header checksum is not checked.
std::optional<std::string> header_checksum_warning(ByteView block);

// The warning for a record whose stored checksum is not 0 and differs from
// the CRC-32 of its `bytes`.
std::optional<std::string> record_checksum_warning(const FffRecord& record, std::span<const uint8_t> bytes);

}  // namespace quarn
