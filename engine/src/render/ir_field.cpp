#include "render/ir_field.h"

#include <algorithm>
#include <cmath>

namespace quarn::render {

int IrField::output_width() const noexcept {
  return std::max(1, static_cast<int>(std::lround(width)));
}
int IrField::output_height() const noexcept {
  return std::max(1, static_cast<int>(std::lround(height)));
}

IrField ir_field(int visual_width, int visual_height, int ir_width, int ir_height,
                 const std::optional<PipAlignment>& alignment) noexcept {
  double ratio = 1.0;
  double offset_x = 0.0;
  double offset_y = 0.0;
  if (alignment && std::isfinite(alignment->real_to_ir) && alignment->real_to_ir >= 0.1f &&
      alignment->real_to_ir <= 100.0f) {
    ratio = alignment->real_to_ir;
    offset_x = alignment->offset_x;
    offset_y = alignment->offset_y;
  }
  IrField field;
  field.width = visual_width / ratio;
  field.height = visual_height / ratio;
  field.left = visual_width / 2.0 - field.width / 2.0 + offset_x;
  field.top = visual_height / 2.0 - field.height / 2.0 + offset_y;
  field.ir_width = std::max(ir_width, 1);
  field.ir_height = std::max(ir_height, 1);
  return field;
}

Rgb8 sample_bilinear(const RgbaImage& image, double x, double y) noexcept {
  const double cx = std::clamp(x, 0.0, image.width - 1.0);
  const double cy = std::clamp(y, 0.0, image.height - 1.0);
  const int x0 = static_cast<int>(cx);
  const int y0 = static_cast<int>(cy);
  const int x1 = std::min(x0 + 1, image.width - 1);
  const int y1 = std::min(y0 + 1, image.height - 1);
  const double fx = cx - x0;
  const double fy = cy - y0;
  const Rgb8 a = unpack_rgb(image.at(x0, y0));
  const Rgb8 b = unpack_rgb(image.at(x1, y0));
  const Rgb8 c = unpack_rgb(image.at(x0, y1));
  const Rgb8 d = unpack_rgb(image.at(x1, y1));
  const auto mix = [&](uint8_t pa, uint8_t pb, uint8_t pc, uint8_t pd) {
    const double top = pa + (pb - pa) * fx;
    const double bottom = pc + (pd - pc) * fx;
    return clamp_to_byte(top + (bottom - top) * fy);
  };
  return Rgb8{mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
}

RgbaImage upsample_to_field(const RgbaImage& thermal, const IrField& field) {
  RgbaImage out;
  out.resize(field.output_width(), field.output_height());
  const double step_x = static_cast<double>(thermal.width) / out.width;
  const double step_y = static_cast<double>(thermal.height) / out.height;
  for (int y = 0; y < out.height; ++y) {
    const double v = (y + 0.5) * step_y - 0.5;
    for (int x = 0; x < out.width; ++x)
      out.at(x, y) = pack_rgba(sample_bilinear(thermal, (x + 0.5) * step_x - 0.5, v));
  }
  return out;
}

RgbaImage crop_field(const RgbaImage& visual, const IrField& field) {
  RgbaImage out;
  out.resize(field.output_width(), field.output_height());
  const double step_x = field.width / out.width;
  const double step_y = field.height / out.height;
  for (int y = 0; y < out.height; ++y) {
    const double v = field.top + (y + 0.5) * step_y - 0.5;
    for (int x = 0; x < out.width; ++x) {
      out.at(x, y) = pack_rgba(sample_bilinear(visual, field.left + (x + 0.5) * step_x - 0.5, v));
    }
  }
  return out;
}

}  // namespace quarn::render
