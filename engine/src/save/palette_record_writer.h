// Encodes a palette as an FFF palette record (type 0x22), so a saved file
// opens in other tools with the palette the user chose.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "render/palette.h"

namespace quarn {

// Keeps the unknown bytes of `original` (when it is a palette record) and
// replaces the names, the above/below colours and the table. The table is
// stored with at most 224 colours, as cameras do, sampled evenly.
std::vector<uint8_t> encode_palette_record(const render::Palette& palette, std::span<const uint8_t> original);

}  // namespace quarn
