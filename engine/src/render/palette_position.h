// Where the picture's colours put a temperature: the position on the palette
// (0 at the span's low end, 1 at its high end) that rendering gives it under
// the image's span and colour distribution. A colour scale places its labels
// by it, so a label sits at its temperature's colour even where the colours
// are not linear in temperature (signal-linear on a wide span, equalised
// distributions).
#pragma once

#include <span>
#include <vector>

#include "core/image_data.h"
#include "render/view_settings.h"

namespace quarn::render {

// One position per temperature (in the image's unit): below 0 or above 1
// beyond the span's ends, NaN where the image has no valid temperature.
// Throws EngineError(no_data) when the image holds no thermal data.
std::vector<double> palette_positions(const ImageData& data, ViewSettings& view,
                                      std::span<const double> temperatures);

}  // namespace quarn::render
