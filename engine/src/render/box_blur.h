// Mean over a (2 radius + 1)^2 window, edges repeated; separable running
// sums, so the cost does not grow with the radius.
#pragma once

#include <span>
#include <vector>

namespace quarn::render {

std::vector<float> box_blur(std::span<const float> image, int width, int height, int radius);

}  // namespace quarn::render
