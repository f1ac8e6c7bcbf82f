// Clockwise rotation of a rendered picture by the rotation codes of the C
// interface: 0 = 0, 1 = 90, 2 = 180, 3 = 270 degrees.
#pragma once

#include <cstdint>

#include "render/rgba_image.h"

namespace quarn::render {

bool is_rotation_code(int32_t code) noexcept;

// Rotates in place (through a scratch copy for 90 and 270 degrees).
void rotate_clockwise(RgbaImage& image, int32_t code);

}  // namespace quarn::render
