// A picture in one of the output colour spaces of the C interface, rows of
// `stride` bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "atlas_c_sdk.h"

namespace quarn::render {

struct ColorBuffer {
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  int32_t bytes_per_pixel = 4;
  int32_t color_space = ACS_COLOR_SPACE_RGBA;
  std::vector<uint8_t> data;
};

}  // namespace quarn::render
