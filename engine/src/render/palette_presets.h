// The fourteen built-in palettes of the PalettePreset codes, each a smooth
// 256-entry table. Their names are the lower-case words a file stores for
// the same palette ("iron", "whitehot", "rainhc"...), so a name read back
// after choosing a preset matches the file vocabulary.
#pragma once

#include <cstdint>

#include "render/palette.h"

namespace quarn::render {

bool is_palette_preset(int32_t code) noexcept;

// Throws EngineError(ErrorCode::invalid_argument) for an unknown code.
const Palette& preset_palette(int32_t code);

}  // namespace quarn::render
