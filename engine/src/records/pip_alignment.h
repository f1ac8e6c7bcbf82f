// The picture-in-picture / alignment record (FFF type 0x2A), decoded.
#pragma once

#include <cstdint>

namespace quarn {

struct PipAlignment {
  float real_to_ir = 1.0f;  // visual extent / extent covered by the IR field of view
  int16_t offset_x = 0;     // IR-FOV centre minus visual centre, visual pixels
  int16_t offset_y = 0;
  int16_t pip_x1 = 0;  // inset crop in IR pixel coordinates
  int16_t pip_x2 = 0;
  int16_t pip_y1 = 0;
  int16_t pip_y2 = 0;
};

}  // namespace quarn
