// The object behind ACS_ThermalStreamer: keeps the latest frame of a thermal
// stream and colours it on the caller's thread when the renderer is updated.
// Two locks: the acquisition thread copies each frame's counts into `latest_`
// under the frame lock only (taken inside the stream's sinks lock); the
// caller's side takes the image lock, moves the latest frame into the image
// under the frame lock, lets go of the frame lock and only then renders or
// runs the caller's function. So no engine thread ever waits for the
// caller's code, and that code may use the stream (attach a recorder, free
// another streamer). Palette, span and unit are the caller's. The streamer
// holds a share of its stream, which therefore outlives it.
#pragma once

#include <memory>
#include <mutex>

#include "api/streamer_objects.h"
#include "api/thermal_image_object.h"
#include "live/frame_sink.h"
#include "live/frame_source.h"

struct ACS_ThermalStreamer_ final : ACS_Colorizer_, quarn::live::FrameSink {
  explicit ACS_ThermalStreamer_(ACS_StreamSource_& source);
  ~ACS_ThermalStreamer_() override;

  ACS_ThermalImage& thermal_image() override { return image_; }

  // Runs `use` on the current image under the image lock; without a frame
  // yet the image has no pixels.
  template <typename Use>
  void with_image(Use&& use) {
    std::lock_guard lock(image_mutex_);
    take_latest_locked();
    use(image_);
  }

  void thermal_frame(const quarn::live::LiveFrame& frame) override;
  void visual_frame(std::span<const uint8_t>, int, int) override {}

  ACS_Streamer_ streamer{this};

 protected:
  void render_rgba(quarn::render::RgbaImage& out) override;

 private:
  void take_latest_locked();

  std::shared_ptr<quarn::live::FrameSource> stream_;
  std::mutex image_mutex_;  // image_, has_frame_: the caller's side
  ACS_ThermalImage_ image_;
  bool has_frame_ = false;
  std::mutex frame_mutex_;  // latest_, fresh_: written by the acquisition thread
  quarn::ImageData latest_;
  bool fresh_ = false;
};
