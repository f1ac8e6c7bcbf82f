// The object behind ACS_ThermalStreamer: keeps the latest frame of a thermal
// stream as a thermal image, guarded by a lock, and colours it on the
// caller's thread when the renderer is updated. The acquisition thread only
// copies counts in (under the lock); palette, span and unit are the caller's.
#pragma once

#include <mutex>

#include "api/stream_objects.h"
#include "api/thermal_image_object.h"
#include "stream/frame_sink.h"

struct ACS_ThermalStreamer_ final : ACS_Colorizer_, quarn::stream::FrameSink {
  explicit ACS_ThermalStreamer_(ACS_StreamSource_& source);
  ~ACS_ThermalStreamer_() override;

  ACS_ThermalImage& thermal_image() override { return image_; }

  // Runs `use` on the current image under the lock; without a frame yet the
  // image has no pixels.
  template <typename Use>
  void with_image(Use&& use) {
    std::lock_guard lock(mutex_);
    use(image_);
  }

  void thermal_frame(const quarn::ImageData& frame) override;
  void visual_frame(std::span<const uint8_t>, int, int) override {}

  ACS_Streamer_ streamer{this};

 protected:
  void render_rgba(quarn::render::RgbaImage& out) override;

 private:
  ACS_Stream_* stream_;
  std::mutex mutex_;
  ACS_ThermalImage_ image_;
  bool has_frame_ = false;
};
