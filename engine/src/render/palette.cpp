/*
 * Maps positions to the nearest entry of a colour table, and builds such tables from a few evenly
 * spaced stops.
 */
#include "render/palette.h"

#include <cmath>

namespace quarn::render {

Rgb8 Palette::color_at(double position) const noexcept {
  // Cameras paint out-of-span pixels with the palette's end colours; the
  // stored below colour only marks pixels without a valid temperature.
  if (std::isnan(position)) return below.value_or(colors.front());
  // NaN has to be handled before this point, since it fails both comparisons and would reach
  // lround.
  if (position < 0.0) return colors.front();
  if (position > 1.0) return colors.back();
  const auto last = colors.size() - 1;
  // With 256 colours, position 0.5 gives 127.5, which lround takes up to entry 128.
  return colors[static_cast<size_t>(std::lround(position * static_cast<double>(last)))];
}

std::vector<Rgb8> interpolate_stops(std::span<const Rgb8> stops, size_t size) {
  std::vector<Rgb8> table(size);
  if (stops.empty()) return table;
  const double segments = static_cast<double>(stops.size() - 1);
  for (size_t i = 0; i < size; ++i) {
    const double t = size > 1 ? static_cast<double>(i) / static_cast<double>(size - 1) : 0.0;
    const double at = t * segments;
    const auto lo = static_cast<size_t>(at);
    // The last entry lands on the final stop, where lo + 1 would be past the end; f is 0 there.
    const auto hi = std::min(lo + 1, stops.size() - 1);
    const double f = at - static_cast<double>(lo);
    const auto mix = [f](uint8_t a, uint8_t b) { return clamp_to_byte(a + (b - a) * f); };
    table[i] =
        Rgb8{mix(stops[lo].r, stops[hi].r), mix(stops[lo].g, stops[hi].g), mix(stops[lo].b, stops[hi].b)};
  }
  return table;
}

}  // namespace quarn::render
