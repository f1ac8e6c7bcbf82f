/*
 * Copies each new RGB frame and turns the latest into RGBA on demand, with one mutex on both sides
 * so that pixels and size match.
 */
#include "api/visual_streamer.h"

#include "base/engine_error.h"
#include "render/rgb.h"

ACS_VisualStreamer_::ACS_VisualStreamer_(ACS_StreamSource_& source) : stream_(source.stream->share()) {
  stream_->add_sink(this);
}

ACS_VisualStreamer_::~ACS_VisualStreamer_() {
  stream_->remove_sink(this);
}

void ACS_VisualStreamer_::visual_frame(std::span<const uint8_t> rgb, int width, int height) {
  std::lock_guard lock(mutex_);
  rgb_.assign(rgb.begin(), rgb.end());
  width_ = width;
  height_ = height;
}

void ACS_VisualStreamer_::render_rgba(quarn::render::RgbaImage& out) {
  std::lock_guard lock(mutex_);
  // Width is 0 until a picture is stored.
  if (width_ == 0) throw quarn::EngineError(quarn::ErrorCode::no_data, "no frame has arrived yet");
  out.resize(width_, height_);
  // Three bytes per pixel: pixel 2 reads bytes 6, 7 and 8.
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    out.pixels[i] = quarn::render::pack_rgba({rgb_[3 * i], rgb_[3 * i + 1], rgb_[3 * i + 2]});
  }
}
