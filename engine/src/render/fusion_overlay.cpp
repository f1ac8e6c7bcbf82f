// The fusion modes that show the whole photo.
#include <algorithm>
#include <cmath>

#include "render/fusion_modes.h"

namespace quarn::render {

// Works in place; visual_only calls it on a copy, so the caller's photo keeps its colours.
void to_black_and_white(RgbaImage& image) noexcept {
  for (auto& pixel : image.pixels) {
    const uint8_t y = clamp_to_byte(luma(unpack_rgb(pixel)));
    pixel = pack_rgba(Rgb8{y, y, y});
  }
}

RgbaImage visual_only(const RgbaImage& visual, bool black_and_white) {
  RgbaImage out = visual;
  if (black_and_white) to_black_and_white(out);
  return out;
}

RgbaImage picture_in_picture(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field,
                             const Rect& area, bool black_and_white) {
  RgbaImage out = visual_only(visual, black_and_white);
  // The area, clipped to the thermal image, in IR pixel edges.
  const int x0 = std::clamp(area.x, 0, thermal.width);
  const int y0 = std::clamp(area.y, 0, thermal.height);
  // The right and bottom edges are exclusive. A negative size counts as 0, which leaves an empty
  // area and returns the photo alone.
  const int x1 = std::clamp(area.x + std::max(area.width, 0), 0, thermal.width);
  const int y1 = std::clamp(area.y + std::max(area.height, 0), 0, thermal.height);
  if (x1 <= x0 || y1 <= y0) return out;
  const double sx = field.scale_x();
  const double sy = field.scale_y();
  // Visual pixels whose centres fall inside the area's place in the photo.
  const int left = std::max(0, static_cast<int>(std::ceil(field.left + x0 * sx - 0.5)));
  // Pixel y has its centre at y + 0.5, so this is the first row whose centre reaches the edge: an
  // edge at 10.3 gives row 10, one at 10.6 gives row 11. The far edges use the same rule as
  // exclusive ends, so areas that touch neither overlap nor leave a gap.
  const int top = std::max(0, static_cast<int>(std::ceil(field.top + y0 * sy - 0.5)));
  const int right = std::min(out.width, static_cast<int>(std::ceil(field.left + x1 * sx - 0.5)));
  const int bottom = std::min(out.height, static_cast<int>(std::ceil(field.top + y1 * sy - 0.5)));
  for (int y = top; y < bottom; ++y) {
    // Converts the visual pixel's centre to IR pixel-centre coordinates: with top 0 and 4 visual
    // pixels per IR pixel, row 10 gives 10.5 / 4 - 0.5 = 2.125. The clamp stops at the area's own
    // outermost pixels, so colours from outside it do not bleed in.
    const double v = std::clamp((y + 0.5 - field.top) / sy - 0.5, y0 + 0.0, y1 - 1.0);
    for (int x = left; x < right; ++x) {
      const double u = std::clamp((x + 0.5 - field.left) / sx - 0.5, x0 + 0.0, x1 - 1.0);
      out.at(x, y) = pack_rgba(sample_bilinear(thermal, u, v));
    }
  }
  return out;
}

}  // namespace quarn::render
