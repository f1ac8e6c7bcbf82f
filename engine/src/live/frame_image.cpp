/*
 * Compares the frame's size and camera description with the image's, then either overwrites the
 * counts or rebuilds the image through a DecodedFile.
 */
#include "live/frame_image.h"

#include <utility>

namespace quarn::live {

void load_frame(ImageData& image, const LiveFrame& frame) {
  const CameraInfo& description = frame.description;
  if (image.width() == description.width && image.height() == description.height &&
      image.camera() == description) {
    image.replace_raw(frame.counts);
    return;
  }
  DecodedFile decoded;
  decoded.camera = description;
  decoded.raw.width = description.width;
  decoded.raw.height = description.height;
  // Copied, because the frame's counts are only borrowed for this call.
  decoded.raw.counts.assign(frame.counts.begin(), frame.counts.end());
  image = ImageData::from_decoded(std::move(decoded));
}

}  // namespace quarn::live
