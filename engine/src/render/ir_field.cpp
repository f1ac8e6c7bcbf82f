/*
 * Places the thermal field in the photo and brings pictures onto that field's pixel grid. ir_field
 * computes the rectangle; upsample_to_field and crop_field then feed different starts and steps to
 * the same resample, so for one field their results have equal size and match pixel by pixel.
 * resample works out neighbours and weights once per column and row and mixes them in integers,
 * while sample_bilinear does a single point in floating point.
 */
#include "render/ir_field.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quarn::render {

// The minimum of 1 also keeps the step divisions in upsample_to_field and crop_field away from
// zero.
int IrField::output_width() const noexcept {
  return std::max(1, static_cast<int>(std::lround(width)));
}
int IrField::output_height() const noexcept {
  return std::max(1, static_cast<int>(std::lround(height)));
}

IrField ir_field(int visual_width, int visual_height, int ir_width, int ir_height,
                 const std::optional<PipAlignment>& alignment, double photo_scale) noexcept {
  double ratio = 1.0;
  double offset_x = 0.0;
  double offset_y = 0.0;
  // A ratio that is not finite or lies outside 0.1..100 discards the offsets as well, so the field
  // falls back to the whole photo.
  if (alignment && std::isfinite(alignment->real_to_ir) && alignment->real_to_ir >= 0.1f &&
      alignment->real_to_ir <= 100.0f) {
    ratio = alignment->real_to_ir;
    offset_x = alignment->offset_x * photo_scale;
    offset_y = alignment->offset_y * photo_scale;
  }
  IrField field;
  // A photo 640 wide with ratio 2 and a scaled offset of 10 gives width 320 and left 320 - 160 +
  // 10 = 170. The rectangle is not clipped to the photo; where it reaches outside, crop_field
  // repeats the edge pixels.
  field.width = visual_width / ratio;
  field.height = visual_height / ratio;
  field.left = visual_width / 2.0 - field.width / 2.0 + offset_x;
  field.top = visual_height / 2.0 - field.height / 2.0 + offset_y;
  // At least 1, because scale_x and scale_y divide by these sizes.
  field.ir_width = std::max(ir_width, 1);
  field.ir_height = std::max(ir_height, 1);
  return field;
}

Rgb8 sample_bilinear(const RgbaImage& image, double x, double y) noexcept {
  // The image must be at least 1 x 1, or the upper bound falls below the lower one. On the last
  // column x1 equals x0 and fx is 0, so no read goes past the row.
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

namespace {

// Source positions of one output axis: two neighbours and the weight of the
// second in 1/256.
struct AxisSamples {
  std::vector<int> first;
  std::vector<int> second;
  std::vector<uint32_t> weight;
};

AxisSamples axis_samples(int count, int source_size, double start, double step) {
  AxisSamples samples;
  samples.first.resize(count);
  samples.second.resize(count);
  samples.weight.resize(count);
  for (int i = 0; i < count; ++i) {
    // With start 0 and step 0.25, output pixel 0 lands at -0.375 and is clamped to 0, while pixel
    // 3 lands at 0.375 and mixes source pixels 0 and 1 with weight 96.
    const double at = std::clamp(start + (i + 0.5) * step - 0.5, 0.0, source_size - 1.0);
    const int lo = static_cast<int>(at);
    samples.first[i] = lo;
    samples.second[i] = std::min(lo + 1, source_size - 1);
    // Rounding can give a full 256; mix4 then takes the second neighbour alone, as 256 - weight is
    // 0 and does not wrap.
    samples.weight[i] = static_cast<uint32_t>(std::lround((at - lo) * 256.0));
  }
  return samples;
}

// Bilinear mix of four packed pixels, each channel in fixed point.
uint32_t mix4(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t fx, uint32_t fy) {
  uint32_t result = 0;
  // Only the three colour channels are mixed; the top byte is set to opaque at the end.
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t pa = (a >> shift) & 0xFF, pb = (b >> shift) & 0xFF;
    const uint32_t pc = (c >> shift) & 0xFF, pd = (d >> shift) & 0xFF;
    const uint32_t top = pa * (256 - fx) + pb * fx;
    const uint32_t bottom = pc * (256 - fx) + pd * fx;
    // The weights on each axis add up to 256, so the sum is scaled by 65536; adding 32768 rounds
    // it before the shift. The largest value, 255 * 65536 + 32768, fits in 32 bits.
    result |= (((top * (256 - fy) + bottom * fy) + 32768) >> 16) << shift;
  }
  return result | (0xFFu << 24);
}

// Resamples `source` onto a width x height grid whose pixel (x, y) sits at
// source coordinates start + (x + 0.5) * step - 0.5 (pixel centres).
RgbaImage resample(const RgbaImage& source, int width, int height, double start_x, double start_y,
                   double step_x, double step_y) {
  RgbaImage out;
  out.resize(width, height);
  // An empty source still yields a picture of the requested size. Returning here keeps
  // axis_samples from clamping to a negative bound and the loop from indexing missing pixels.
  if (source.empty()) return out;
  const auto columns = axis_samples(width, source.width, start_x, step_x);
  const auto rows = axis_samples(height, source.height, start_y, step_y);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row0 = &source.pixels[static_cast<size_t>(rows.first[y]) * source.width];
    const uint32_t* row1 = &source.pixels[static_cast<size_t>(rows.second[y]) * source.width];
    const uint32_t fy = rows.weight[y];
    uint32_t* target = &out.pixels[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      const int x0 = columns.first[x];
      const int x1 = columns.second[x];
      target[x] = mix4(row0[x0], row0[x1], row1[x0], row1[x1], columns.weight[x], fy);
    }
  }
  return out;
}

}  // namespace

RgbaImage upsample_to_field(const RgbaImage& thermal, const IrField& field) {
  const int width = field.output_width();
  const int height = field.output_height();
  // The thermal image fills the field exactly, so the start is 0 and the step is source pixels per
  // output pixel, such as 160 / 640 = 0.25.
  return resample(thermal, width, height, 0.0, 0.0, static_cast<double>(thermal.width) / width,
                  static_cast<double>(thermal.height) / height);
}

RgbaImage crop_field(const RgbaImage& visual, const IrField& field) {
  const int width = field.output_width();
  const int height = field.output_height();
  // The step stays near 1 and makes up for rounding the size: a field 320.4 wide over 320 output
  // pixels steps by 1.00125. A fractional left or top is handled by the interpolation.
  return resample(visual, width, height, field.left, field.top, field.width / width, field.height / height);
}

}  // namespace quarn::render
