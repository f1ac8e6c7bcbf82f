// Where the thermal image lies in the picture the renderer gives: the viewer
// maps the pointer and the measurement shapes through it, so in fusion views
// a point outside the infrared field reads no temperature.
#pragma once

#include "core/image_data.h"
#include "render/view_settings.h"

namespace quarn::render {

struct InfraredArea {
  double x = 0.0;  // picture pixels
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// The area for the view's fusion mode and rotation. Fusion modes that show the
// whole photo decode it (or reuse the decoded one) to learn its size.
InfraredArea infrared_area(const ImageData& data, ViewSettings& view);

// `area` in a picture of picture_width x picture_height turned clockwise by a
// rotation code (0..3).
InfraredArea rotate_area(const InfraredArea& area, double picture_width, double picture_height,
                         int32_t rotation) noexcept;

}  // namespace quarn::render
