/*
 * Copies an RGBA byte buffer row by row into a newly allocated QImage, once the buffer has proved
 * long enough for its size and stride.
 */
#include "rendered_picture.h"

#include <cstring>

namespace quarn::viewer {

QImage to_qimage(const flir_sdk::RgbaImage& picture) {
  const qint64 width = picture.width;
  const qint64 height = picture.height;
  const qint64 row_bytes = width * 4;
  // A stride of zero or less is taken as packed rows.
  const qint64 stride = picture.stride > 0 ? picture.stride : row_bytes;
  if (width <= 0 || height <= 0 || stride < row_bytes) return QImage();
  // The last row needs only its pixels, not a whole stride.
  const qint64 needed = stride * (height - 1) + row_bytes;
  // Three rows of 10 pixels at stride 64 need 64 * 2 + 40 = 168 bytes.
  if (static_cast<qint64>(picture.bytes.size()) < needed) return QImage();

  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888);
  if (image.isNull()) return image;
  for (qint64 row = 0; row < height; ++row) {
    std::memcpy(image.scanLine(static_cast<int>(row)), picture.bytes.data() + row * stride,
                static_cast<size_t>(row_bytes));
  }
  return image;
}

}  // namespace quarn::viewer
