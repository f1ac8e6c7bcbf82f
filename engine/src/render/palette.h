// A colour table spread over the temperature span: entry 0 is the coldest
// colour, the last entry the hottest. Pixels outside the span take the end
// colours, as in the camera's own pictures; pixels without a valid
// temperature take the below colour when the palette has one.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "render/rgb.h"

namespace quarn::render {

struct Palette {
  std::string name;
  std::vector<Rgb8> colors;  // never empty
  std::optional<Rgb8> below;
  std::optional<Rgb8> above;

  // Colour at a position of the span: 0 = minimum, 1 = maximum; positions
  // outside 0..1 clamp to the ends; NaN (no valid temperature) is `below`.
  Rgb8 color_at(double position) const noexcept;
};

// `size` entries interpolated linearly between evenly spaced stops
// (at least one stop).
std::vector<Rgb8> interpolate_stops(std::span<const Rgb8> stops, size_t size);

}  // namespace quarn::render
