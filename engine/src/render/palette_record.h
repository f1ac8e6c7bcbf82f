// Codec of the palette record (FFF type 0x22): colour count, the above- and
// below-span colours, the palette's names and its colour table. Colours are
// stored as (Y, Cr, Cb) bytes, coldest first, and converted with full-range
// BT.601 (render/ycbcr.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "render/palette.h"

namespace quarn::render {

Rgb8 rgb_from_ycrcb(uint8_t y, uint8_t cr, uint8_t cb) noexcept;

// The file's palette, named by its display name (or, when that is empty, by
// its file name without folder and ".pal"). Nothing when the record is
// missing, cut short before its first colour, or holds no colours; a table
// cut short keeps the colours that are complete.
std::optional<Palette> decode_palette_record(std::span<const uint8_t> record);

}  // namespace quarn::render
