#pragma once
// VisualStream: live pictures from a camera's visual (non-radiometric)
// stream; the smaller twin of ThermalStream with pipeline, start, stop and the
// latest picture only. The stream handle belongs to the camera; the visual
// streamer is this object's. Callbacks run on the SDK's threads.
//
// Scoped use: the destructor closes. close stops a stream still running,
// releases the streamer and forgets the stream handle; afterwards the queries
// answer false and the pictures none. Movable, not copyable.
#include <atlas_c_sdk.h>

#include <memory>
#include <optional>

#include "flir_sdk/rgba_image.h"
#include "flir_sdk/stream_pipeline.h"

namespace flir_sdk {

class VisualStream {
 public:
  using OnFrame = OnStreamFrame;
  using OnError = OnStreamError;

  // Not started; makes no SDK call.
  explicit VisualStream(ACS_Stream* stream);
  ~VisualStream();
  VisualStream(VisualStream&& other) noexcept;
  VisualStream& operator=(VisualStream&& other) noexcept;
  VisualStream(const VisualStream&) = delete;
  VisualStream& operator=(const VisualStream&) = delete;

  // Raises FLIRSDKError "Stream_getSource returned NULL", "VisualStreamer_alloc
  // returned NULL", "Stream_start (visual): ..." on an SDK error,
  // "VisualStream is already started", "VisualStream is closed".
  void start(OnFrame on_frame = {}, OnError on_error = {});
  void stop();
  bool is_streaming() const;

  std::optional<RgbaImage> update_and_render();
  std::optional<RgbaImage> render_to_picture();

  void close();
  bool is_open() const { return _stream != nullptr; }

 private:
  ACS_Stream* _stream = nullptr;
  ACS_VisualStreamer* _streamer = nullptr;
  ACS_Renderer* _renderer = nullptr;
  std::unique_ptr<StreamCallbacks> _callbacks;
};

}  // namespace flir_sdk
