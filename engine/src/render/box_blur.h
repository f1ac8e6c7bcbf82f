// Mean over a (2 radius + 1)^2 window, edges repeated; separable running
// sums, so the cost does not grow with the radius.
#pragma once

#include <span>
#include <vector>

namespace quarn::render {

// `out` and `scratch` are resized as needed; callers keep them between
// calls so large pictures cost no fresh allocation.
void box_blur(std::span<const float> image, int width, int height, int radius, std::vector<float>& out,
              std::vector<float>& scratch);

std::vector<float> box_blur(std::span<const float> image, int width, int height, int radius);

}  // namespace quarn::render
