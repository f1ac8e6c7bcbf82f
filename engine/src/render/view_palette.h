// The palette in force for an image: the chosen preset, else the palette
// stored in the file, else Iron.
#pragma once

#include <optional>
#include <string>

#include "core/image_data.h"
#include "render/view_settings.h"

namespace quarn::render {

const Palette& current_palette(const ImageData& data, ViewSettings& view);

// Name of the chosen preset or of the stored palette; nothing when neither.
std::optional<std::string> current_palette_name(const ImageData& data, ViewSettings& view);

}  // namespace quarn::render
