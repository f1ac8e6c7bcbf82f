#include "api/thermal_streamer.h"

#include "base/engine_error.h"

ACS_ThermalStreamer_::ACS_ThermalStreamer_(ACS_StreamSource_& source) : stream_(source.stream) {
  if (!stream_->thermal()) {
    throw quarn::EngineError(quarn::ErrorCode::unsupported, "a thermal streamer needs a thermal stream");
  }
  stream_->add_sink(this);
}

ACS_ThermalStreamer_::~ACS_ThermalStreamer_() {
  stream_->remove_sink(this);
}

void ACS_ThermalStreamer_::thermal_frame(const quarn::ImageData& frame) {
  std::lock_guard lock(mutex_);
  auto& data = image_.data;
  if (has_frame_ && data.width() == frame.width() && data.height() == frame.height()) {
    data.replace_raw(frame.raw());
    return;
  }
  const auto unit = data.unit();  // the caller's choice, made before the first frame
  data = frame;
  data.set_unit(unit);
  has_frame_ = true;
}

void ACS_ThermalStreamer_::render_rgba(quarn::render::RgbaImage& out) {
  std::lock_guard lock(mutex_);
  if (!has_frame_) throw quarn::EngineError(quarn::ErrorCode::no_data, "no frame has arrived yet");
  ACS_Colorizer_::render_rgba(out);
}
