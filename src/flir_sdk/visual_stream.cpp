/*
 * Shows a camera's visual stream with the same steps as the thermal one but without colorizer,
 * settings or recorder. start builds a streamer on the stream's source, takes its renderer and
 * begins delivery; the render methods then pull the latest picture when asked. A non-null streamer
 * marks a started object, and close returns it to null.
 */
#include "flir_sdk/visual_stream.h"

#include <utility>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

// Allocates the callbacks up front, so that start can hand the SDK an address that survives a
// move.
VisualStream::VisualStream(ACS_Stream* stream)
    : _stream(stream), _callbacks(std::make_unique<StreamCallbacks>()) {}

VisualStream::~VisualStream() {
  close();
}

// Leaves the source closed, so only the new object stops the stream and frees the streamer.
VisualStream::VisualStream(VisualStream&& other) noexcept
    : _stream(std::exchange(other._stream, nullptr)),
      _streamer(std::exchange(other._streamer, nullptr)),
      _renderer(std::exchange(other._renderer, nullptr)),
      _callbacks(std::move(other._callbacks)) {}

VisualStream& VisualStream::operator=(VisualStream&& other) noexcept {
  if (this != &other) {
    // The old stream is stopped before its callbacks are replaced below.
    close();
    _stream = std::exchange(other._stream, nullptr);
    _streamer = std::exchange(other._streamer, nullptr);
    _renderer = std::exchange(other._renderer, nullptr);
    _callbacks = std::move(other._callbacks);
  }
  return *this;
}

void VisualStream::start(OnFrame on_frame, OnError on_error) {
  // Also covers a moved-from object, whose _callbacks is null.
  if (_stream == nullptr) throw FLIRSDKError("VisualStream is closed");
  // Holds after stop too, since only close clears the streamer.
  if (_streamer != nullptr) throw FLIRSDKError("VisualStream is already started");
  ACS_StreamSource* source = stream_source(_stream);
  _streamer = sdk().ACS_VisualStreamer_alloc(source);
  if (_streamer == nullptr) throw FLIRSDKError("VisualStreamer_alloc returned NULL");
  _renderer = rgba_renderer(sdk().ACS_VisualStreamer_asStreamer(_streamer));
  // Last, so that the renderer is ready before frames arrive.
  start_stream(_stream, *_callbacks, std::move(on_frame), std::move(on_error), "Stream_start (visual)");
}

void VisualStream::stop() {
  // Asks the SDK first, so repeated stops do nothing.
  if (_stream != nullptr && sdk().ACS_Stream_isStreaming(_stream)) sdk().ACS_Stream_stop(_stream);
}

bool VisualStream::is_streaming() const {
  return _stream != nullptr && sdk().ACS_Stream_isStreaming(_stream);
}

std::optional<RgbaImage> VisualStream::update_and_render() {
  return fetch_latest_picture(_renderer);
}

std::optional<RgbaImage> VisualStream::render_to_picture() {
  std::optional<RgbaImage> picture = update_and_render();
  if (!picture) return std::nullopt;
  return packed_rows(std::move(*picture));
}

void VisualStream::close() {
  if (_streamer != nullptr) {
    try {
      // A stream this object started must not call into its callbacks once
      // the object is gone.
      stop();
    } catch (...) {
      // A stand-in of a function the library lacks throws; releasing goes on.
    }
    try {
      sdk().ACS_VisualStreamer_free(std::exchange(_streamer, nullptr));
    } catch (...) {
    }
  }
  // Came from the streamer just released, so it is dropped and not freed.
  _renderer = nullptr;
  _stream = nullptr;
}

}  // namespace flir_sdk
