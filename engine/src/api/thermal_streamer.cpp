/*
 * Brings frames from the stream's thread to the caller's picture in two steps. thermal_frame fills
 * latest_ and marks it fresh; the next render or with_image call has take_latest_locked move it
 * into image_. Frames arriving in between overwrite each other, so the newest one is shown.
 */
#include "api/thermal_streamer.h"

#include "base/engine_error.h"
#include "live/frame_image.h"

ACS_ThermalStreamer_::ACS_ThermalStreamer_(ACS_StreamSource_& source) : stream_(source.stream->share()) {
  if (!stream_->thermal()) {
    throw quarn::EngineError(quarn::ErrorCode::unsupported, "a thermal streamer needs a thermal stream");
  }
  // Comes last because a throw above skips the destructor, which would leave a dead sink
  // registered.
  stream_->add_sink(this);
}

ACS_ThermalStreamer_::~ACS_ThermalStreamer_() {
  stream_->remove_sink(this);
}

void ACS_ThermalStreamer_::thermal_frame(const quarn::live::LiveFrame& frame) {
  std::lock_guard lock(frame_mutex_);
  quarn::live::load_frame(latest_, frame);
  fresh_ = true;
}

void ACS_ThermalStreamer_::take_latest_locked() {
  std::lock_guard lock(frame_mutex_);
  if (!fresh_) return;
  fresh_ = false;
  auto& data = image_.data;
  // At an unchanged size only the raw counts are replaced, which keeps the caller's settings.
  if (has_frame_ && data.width() == latest_.width() && data.height() == latest_.height()) {
    data.replace_raw(latest_.raw());
    return;
  }
  const auto unit = data.unit();  // the caller's choice, made before the first frame
  data = latest_;
  data.set_unit(unit);
  has_frame_ = true;
}

void ACS_ThermalStreamer_::render_rgba(quarn::render::RgbaImage& out) {
  std::lock_guard lock(image_mutex_);
  take_latest_locked();
  if (!has_frame_) throw quarn::EngineError(quarn::ErrorCode::no_data, "no frame has arrived yet");
  ACS_Colorizer_::render_rgba(out);
}
