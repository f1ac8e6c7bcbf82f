// The span in force for an image. Automatic: the data's min..max. Else the
// span fixed through setScale, else the span stored in the file, else (for
// rendering only) the data's min..max.
#pragma once

#include <optional>

#include "core/image_data.h"
#include "render/span_bounds.h"
#include "render/thermal_frame.h"
#include "render/view_settings.h"

namespace quarn::render {

ThermalFrame thermal_frame(const ImageData& data);

// The span the image reports through its scale: nothing when automatic
// scale is off and neither a fixed nor a stored span exists.
std::optional<SpanBounds> reported_span(const ImageData& data, ViewSettings& view);

// The span rendering uses.
SpanBounds rendering_span(const ImageData& data, ViewSettings& view);

}  // namespace quarn::render
