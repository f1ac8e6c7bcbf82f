// Conversion of a rendered RGBA picture into the output colour spaces. RGBA, RGB, BGRA, BGR and GRAY (BT.601
// luma) are byte orders of the same colours; YCBCR_JFIF is full-range and YCBCR601 studio-range (Y 16..235)
// BT.601 in the order Y, Cb, Cr; HSV holds hue scaled to 0..255, saturation and value.
#pragma once

#include <cstdint>

#include "render/color_buffer.h"
#include "render/rgba_image.h"

namespace quarn::render {

// Bytes per pixel of a colour space; 0 for undefined.
int32_t bytes_per_pixel(ColorSpace color_space) noexcept;

// Throws EngineError(ErrorCode::invalid_argument) for a colour space without pixels.
void convert_to_color_space(const RgbaImage& image, ColorSpace color_space, ColorBuffer& out);

}  // namespace quarn::render
