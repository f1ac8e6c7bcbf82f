// The fused pictures. `thermal` is the coloured thermal image at its own
// size, `visual` the decoded photo, `field` where the one lies in the other.
//
//   visual_only          the whole photo, in colour or black and white.
//   picture_in_picture   the whole photo with the thermal `area` (IR pixels)
//                        laid over the place it shows.
//   msx                  thermal colours over the IR field at visual
//                        resolution, with the high-frequency detail of the
//                        photo's luminance added; `alpha` 0..100 sets the
//                        strength (100 adds twice the detail).
//   blend                level 1 = thermal only, 0 = photo only.
//   thermal_fusion       thermal colours where the pixel lies inside the
//                        span (`in_span`, one weight 0..255 per IR pixel),
//                        the photo elsewhere.
//   color_night_vision   the photo's luminance, stretched to full range,
//                        carries the brightness, the thermal colour its
//                        chroma: shapes as the eye sees them, coloured by heat.
// All but visual_only and picture_in_picture cover the IR field.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/geometry.h"
#include "render/ir_field.h"
#include "render/rgba_image.h"

namespace quarn::render {

void to_black_and_white(RgbaImage& image) noexcept;

RgbaImage visual_only(const RgbaImage& visual, bool black_and_white);
RgbaImage picture_in_picture(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field,
                             const Rect& area, bool black_and_white);
RgbaImage msx(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field, double alpha);
// MSX in two steps, so the photo's detail layer (which no thermal setting
// changes) can be kept between renderings: one value per output pixel.
std::vector<float> msx_detail(const RgbaImage& visual, const IrField& field);
RgbaImage apply_msx(const RgbaImage& thermal, const IrField& field, std::span<const float> detail,
                    double alpha);
RgbaImage blend(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field, double level,
                bool black_and_white);
RgbaImage thermal_fusion(const RgbaImage& thermal, std::span<const uint8_t> in_span, const RgbaImage& visual,
                         const IrField& field);
RgbaImage color_night_vision(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field);

}  // namespace quarn::render
