// A live frame as an image's data.
#pragma once

#include "core/image_data.h"
#include "live/live_frame.h"

namespace quarn::live {

// Loads `frame` into `image`: the counts replace the image's in place when it
// already holds a frame of the same size and description (a new generation,
// no allocation), else the image is made anew from the frame.
void load_frame(ImageData& image, const LiveFrame& frame);

}  // namespace quarn::live
