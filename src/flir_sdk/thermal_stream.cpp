/*
 * Runs a live radiometric stream as a pipeline: start leads the camera's stream through its source
 * into a streamer, keeps that streamer's colorizer and renderer, and then begins delivery.
 * Pictures are pulled later through the renderer, and changes to the current image go through
 * with_thermal_image. The streamer, colorizer and renderer pointers are null before start and
 * after close, and the methods use that as their state. Only the streamer is freed here, since the
 * other two are obtained from it.
 */
#include "flir_sdk/thermal_stream.h"

#include <exception>
#include <utility>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_values.h"
#include "flir_sdk/sequence_recorder.h"

namespace flir_sdk {
namespace {

// The caller's function and what it threw: an exception must not unwind
// through the engine, which holds its lock; it is raised again on return.
struct WithImageCall {
  // A reference is enough, as this struct lives on the stack of with_thermal_image just for the
  // one call.
  const std::function<void(ACS_ThermalImage*)>& function;
  std::exception_ptr error;
};

// A plain function because the SDK takes a C callback; context brings back the WithImageCall.
void with_image_trampoline(ACS_ThermalImage* image, void* context) {
  auto* call = static_cast<WithImageCall*>(context);
  try {
    call->function(image);
  } catch (...) {
    call->error = std::current_exception();
  }
}

}  // namespace

// The callbacks sit on the heap so that their address stays the same when this object is moved
// after start.
ThermalStream::ThermalStream(ACS_Stream* stream)
    : _stream(stream), _callbacks(std::make_unique<StreamCallbacks>()) {}

ThermalStream::~ThermalStream() {
  close();
}

// The source ends up closed, with null handles, so its destructor neither stops the stream nor
// frees the streamer.
ThermalStream::ThermalStream(ThermalStream&& other) noexcept
    : _stream(std::exchange(other._stream, nullptr)),
      _streamer(std::exchange(other._streamer, nullptr)),
      _colorizer(std::exchange(other._colorizer, nullptr)),
      _renderer(std::exchange(other._renderer, nullptr)),
      _callbacks(std::move(other._callbacks)) {}

ThermalStream& ThermalStream::operator=(ThermalStream&& other) noexcept {
  if (this != &other) {
    // Stops and releases the current pipeline first; the old callbacks are destroyed only further
    // down, when their stream has been told to stop.
    close();
    _stream = std::exchange(other._stream, nullptr);
    _streamer = std::exchange(other._streamer, nullptr);
    _colorizer = std::exchange(other._colorizer, nullptr);
    _renderer = std::exchange(other._renderer, nullptr);
    _callbacks = std::move(other._callbacks);
  }
  return *this;
}

// Gate for the operations that must fail on a closed stream; the is_ queries test the pointer
// themselves and answer false.
ACS_Stream* ThermalStream::_handle() const {
  if (_stream == nullptr) throw FLIRSDKError("ThermalStream is closed");
  return _stream;
}

void ThermalStream::start(OnFrame on_frame, OnError on_error) {
  // Throws for a closed or moved-from object before _callbacks is used, which is null after a
  // move.
  ACS_Stream* stream = _handle();
  // A second pipeline would orphan the first, which the SDK may still feed.
  if (_streamer != nullptr) throw FLIRSDKError("ThermalStream is already started");
  ACS_StreamSource* source = stream_source(stream);
  _streamer = sdk().ACS_ThermalStreamer_alloc_cpu(source);
  if (_streamer == nullptr) throw FLIRSDKError("ThermalStreamer_alloc_cpu returned NULL");
  _colorizer = sdk().ACS_ThermalStreamer_asColorizer(_streamer);
  _renderer = rgba_renderer(sdk().ACS_ThermalStreamer_asStreamer(_streamer));
  // Delivery starts last, so the streamer, colorizer and renderer are in place before the first
  // frame can arrive on an SDK thread.
  start_stream(stream, *_callbacks, std::move(on_frame), std::move(on_error), "Stream_start");
}

// Leaves the streamer allocated, so a start after stop is refused as already started.
void ThermalStream::stop() {
  if (_stream != nullptr && sdk().ACS_Stream_isStreaming(_stream)) sdk().ACS_Stream_stop(_stream);
}

bool ThermalStream::is_streaming() const {
  return _stream != nullptr && sdk().ACS_Stream_isStreaming(_stream);
}

bool ThermalStream::is_thermal() const {
  return _stream != nullptr && sdk().ACS_Stream_isThermal(_stream);
}

bool ThermalStream::is_dual() const {
  return _stream != nullptr && sdk().ACS_Stream_isDual(_stream);
}

double ThermalStream::get_frame_rate() const {
  return sdk().ACS_Stream_getFrameRate(_handle());
}

void ThermalStream::set_frame_rate(double hz) {
  sdk().ACS_Stream_setFrameRate(_handle(), hz);
}

double ThermalStream::get_min_frame_rate() const {
  return sdk().ACS_Stream_getMinFrameRate(_handle());
}

double ThermalStream::get_max_frame_rate() const {
  return sdk().ACS_Stream_getMaxFrameRate(_handle());
}

std::optional<RgbaImage> ThermalStream::update_and_render() {
  return fetch_latest_picture(_renderer);
}

std::optional<RgbaImage> ThermalStream::render_to_picture() {
  // Empty until there is a picture; only a real one has its row padding removed.
  std::optional<RgbaImage> picture = update_and_render();
  if (!picture) return std::nullopt;
  return packed_rows(std::move(*picture));
}

void ThermalStream::with_thermal_image(const std::function<void(ACS_ThermalImage* image)>& function) {
  if (_streamer == nullptr) return;
  WithImageCall call{function, nullptr};
  sdk().ACS_ThermalStreamer_withThermalImage(_streamer, with_image_trampoline, &call);
  // Rethrown on the caller's thread once the engine has returned; error stays null when the
  // function ended normally or was not called.
  if (call.error) std::rethrow_exception(call.error);
}

// Goes straight to the colorizer, without with_thermal_image, because the palette belongs to the
// colorizer and not to the image.
void ThermalStream::set_palette(PalettePreset palette) {
  if (_colorizer != nullptr) sdk().ACS_Colorizer_setPalettePreset(_colorizer, code_of(palette));
}

void ThermalStream::set_temperature_unit(TemperatureUnit unit) {
  with_thermal_image(
      [unit](ACS_ThermalImage* image) { sdk().ACS_ThermalImage_setTemperatureUnit(image, code_of(unit)); });
}

void ThermalStream::set_auto_scale(bool auto_scale) {
  if (_colorizer != nullptr) sdk().ACS_Colorizer_setAutoScale(_colorizer, auto_scale);
}

void ThermalStream::set_scale_range(double min_val, double max_val) {
  if (_streamer == nullptr) return;
  with_thermal_image([min_val, max_val](ACS_ThermalImage* image) {
    // An image without a scale object is skipped, yet automatic scaling is still switched off
    // below.
    if (ACS_Scale* scale = sdk().ACS_ThermalImage_getScale(image); scale != nullptr)
      sdk().ACS_Scale_setScale(scale, _make_thermal_value(min_val), _make_thermal_value(max_val));
  });
  // After the range, unlike a still image: the span just set is kept.
  if (_colorizer != nullptr) sdk().ACS_Colorizer_setAutoScale(_colorizer, false);
}

void ThermalStream::attach_recorder(const SequenceRecorder& recorder) {
  ACS_Stream* stream = _handle();
  // The stream is checked first, so when both are closed the error names the stream.
  if (recorder.handle() == nullptr) throw FLIRSDKError("Stream attachRecorder: the recorder is closed");
  sdk().ACS_Stream_attachRecorder(stream, recorder.handle());
}

void ThermalStream::detach_recorder() {
  sdk().ACS_Stream_detachRecorder(_handle());
}

void ThermalStream::close() {
  // Without a streamer this object started nothing, so a stream running for someone else is not
  // stopped.
  if (_streamer != nullptr) {
    try {
      // The callbacks outlive close, but not this object: a stream this
      // object started must not call into them once it is gone.
      stop();
    } catch (...) {
      // A stand-in of a function the library lacks throws; releasing goes on.
    }
    try {
      // The pointer is cleared as it is handed over, so a second close cannot free it again.
      sdk().ACS_ThermalStreamer_free(std::exchange(_streamer, nullptr));
    } catch (...) {
    }
  }
  _colorizer = nullptr;
  _renderer = nullptr;
  // Cleared last because stop needs the handle.
  _stream = nullptr;
}

}  // namespace flir_sdk
