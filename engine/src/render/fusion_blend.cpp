// The fusion modes that cover the IR field at visual resolution.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render/box_blur.h"
#include "render/fusion_modes.h"

namespace quarn::render {
namespace {

std::vector<float> luminance_of(const RgbaImage& image) {
  std::vector<float> lum(image.pixels.size());
  for (size_t i = 0; i < lum.size(); ++i) lum[i] = static_cast<float>(luma(unpack_rgb(image.pixels[i])));
  return lum;
}

// Moves the luma by the amount and keeps the differences between channels, until a channel
// saturates.
Rgb8 add_to_all(Rgb8 c, double amount) {
  return Rgb8{clamp_to_byte(c.r + amount), clamp_to_byte(c.g + amount), clamp_to_byte(c.b + amount)};
}

Rgb8 mix(Rgb8 a, Rgb8 b, double weight_of_a) {
  const auto m = [&](uint8_t pa, uint8_t pb) {
    return clamp_to_byte(pa * weight_of_a + pb * (1.0 - weight_of_a));
  };
  return Rgb8{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Luminance values at the 1st and 99th percentile.
std::array<double, 2> luminance_limits(const std::vector<float>& lum) {
  std::array<size_t, 256> histogram{};
  for (float v : lum) ++histogram[std::clamp(static_cast<int>(v), 0, 255)];
  const auto percentile = [&](double share) {
    // For 1000 pixels the 1 % share is 10, so the result is the bin holding the 11th darkest
    // pixel. With no pixels at all, seen never exceeds wanted and 255 is returned.
    const auto wanted = static_cast<size_t>(share * static_cast<double>(lum.size()));
    size_t seen = 0;
    for (int i = 0; i < 256; ++i) {
      seen += histogram[i];
      if (seen > wanted) return static_cast<double>(i);
    }
    return 255.0;
  };
  return {percentile(0.01), percentile(0.99)};
}

}  // namespace

// The values are signed: positive where the photo is brighter than its surroundings. There is one
// per pixel of the field's output size, which is the layout apply_msx expects for the same field.
std::vector<float> msx_detail(const RgbaImage& visual, const IrField& field) {
  auto lum = luminance_of(crop_field(visual, field));
  // Detail finer than about one IR pixel is what the thermal image lacks.
  const int radius = std::clamp(static_cast<int>(std::lround(field.scale_x())), 1, 8);
  // A field 640 visual pixels wide over 160 IR pixels has scale 4, hence radius 4 and a 9 x 9
  // mean. A radius of 0 would make the mean equal the luminance and leave no detail, so 1 is the
  // minimum.
  const auto smooth = box_blur(lum, field.output_width(), field.output_height(), radius);
  for (size_t i = 0; i < lum.size(); ++i) lum[i] -= smooth[i];
  return lum;
}

RgbaImage apply_msx(const RgbaImage& thermal, const IrField& field, std::span<const float> detail,
                    double alpha) {
  RgbaImage out = upsample_to_field(thermal, field);
  const double gain = 2.0 * std::clamp(alpha, 0.0, 100.0) / 100.0;
  // At zero strength, or with detail made for another field size, the result is the plain thermal
  // picture. The size test also keeps detail[i] in range below.
  if (gain == 0.0 || detail.size() != out.pixels.size()) return out;
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    // Alpha 50 gives gain 1, so a detail of 12 adds 12 to all three channels; an equal amount
    // changes brightness rather than colour.
    const int amount = static_cast<int>(std::lround(gain * detail[i]));
    const Rgb8 c = unpack_rgb(out.pixels[i]);
    const auto add = [amount](uint8_t v) { return static_cast<uint8_t>(std::clamp(v + amount, 0, 255)); };
    out.pixels[i] = pack_rgba(Rgb8{add(c.r), add(c.g), add(c.b)});
  }
  return out;
}

RgbaImage msx(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field, double alpha) {
  return apply_msx(thermal, field, msx_detail(visual, field), alpha);
}

RgbaImage blend(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field, double level,
                bool black_and_white) {
  RgbaImage out = upsample_to_field(thermal, field);
  // Both pictures take their size from the same field, so index i is the same spot in each.
  RgbaImage photo = crop_field(visual, field);
  if (black_and_white) to_black_and_white(photo);
  const double weight = std::clamp(level, 0.0, 1.0);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    // At level 0.25 a thermal channel of 200 over a photo channel of 100 gives 50 + 75 = 125.
    out.pixels[i] = pack_rgba(mix(unpack_rgb(out.pixels[i]), unpack_rgb(photo.pixels[i]), weight));
  }
  return out;
}

RgbaImage thermal_fusion(const RgbaImage& thermal, std::span<const uint8_t> in_span, const RgbaImage& visual,
                         const IrField& field) {
  RgbaImage out = upsample_to_field(thermal, field);
  const RgbaImage photo = crop_field(visual, field);
  // The weights as a grey picture, so they resample like the colours.
  RgbaImage weights;
  weights.resize(thermal.width, thermal.height);
  for (size_t i = 0; i < weights.pixels.size(); ++i) {
    // IR pixels beyond the end of in_span get weight 0 and so show the photo.
    const uint8_t w = i < in_span.size() ? in_span[i] : 0;
    weights.pixels[i] = pack_rgba(Rgb8{w, w, w});
  }
  // Interpolation turns a step from 0 to 255 between neighbouring IR pixels into a ramp, so
  // thermal colours fade into the photo at the border of the span.
  const RgbaImage field_weights = upsample_to_field(weights, field);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const double w = unpack_rgb(field_weights.pixels[i]).r / 255.0;
    out.pixels[i] = pack_rgba(mix(unpack_rgb(out.pixels[i]), unpack_rgb(photo.pixels[i]), w));
  }
  return out;
}

RgbaImage color_night_vision(const RgbaImage& thermal, const RgbaImage& visual, const IrField& field) {
  RgbaImage out = upsample_to_field(thermal, field);
  const auto lum = luminance_of(crop_field(visual, field));
  const auto [low, high] = luminance_limits(lum);
  // With limits 50 and 200 the factor is 1.7, which takes a luminance of 100 to 85. A photo with
  // equal limits keeps factor 1, as the division would be by zero.
  const double stretch = high > low ? 255.0 / (high - low) : 1.0;
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const Rgb8 c = unpack_rgb(out.pixels[i]);
    const double y = std::clamp((lum[i] - low) * stretch, 0.0, 255.0);
    // The amount is the gap between wanted and present luma: a target of 85 on a colour of luma
    // 120 takes 35 from each channel.
    out.pixels[i] = pack_rgba(add_to_all(c, y - luma(c)));
  }
  return out;
}

}  // namespace quarn::render
