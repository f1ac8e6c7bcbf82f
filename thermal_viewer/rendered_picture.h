// Turning the access layer's RGBA byte buffers into the QImage the canvas shows.
#pragma once

#include <QImage>

#include "flir_sdk/rgba_image.h"

namespace quarn::viewer {

// A deep copy in Format_RGBA8888 (rows packed); a null QImage when the buffer is
// empty or too short for its stated size.
QImage to_qimage(const flir_sdk::RgbaImage& picture);

}  // namespace quarn::viewer
