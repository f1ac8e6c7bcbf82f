#pragma once
// ThermalStream: live colour pictures from a camera's radiometric stream. It
// builds the SDK's thermal streaming pipeline on start (stream source, thermal
// streamer, its colorizer and renderer), lets the SDK deliver frames on its
// own threads, and renders the latest frame when the caller asks for it,
// typically from a user-interface timer. Settings (palette, unit, scale)
// apply to the frames that follow; an attached SequenceRecorder records the
// incoming frames inside the SDK.
//
// The stream handle belongs to the camera (Camera::get_stream) and is never
// released here; the streamer is this object's. Threads: the frame and error
// callbacks run on the SDK's threads and should do little more than note that
// a frame is there; everything else runs on the caller's thread. The wrapper
// holds no lock of its own: the SDK's streamer guards its current image, and
// with_thermal_image, set_temperature_unit and set_scale_range change it only
// under that lock.
//
// Life: created → started → stopped → closed. Stop the stream before
// closing it, detach a recorder before closing the recorder, and close the
// stream objects before the camera. close stops a stream still running, then
// releases the streamer and forgets the stream handle; afterwards the queries
// answer false, the pictures none, the settings do nothing, and the frame-rate
// and recorder operations raise FLIRSDKError "ThermalStream is closed". The
// destructor closes. Movable, not copyable.
#include <atlas_c_sdk.h>

#include <functional>
#include <memory>
#include <optional>

#include "flir_sdk/enums.h"
#include "flir_sdk/rgba_image.h"
#include "flir_sdk/stream_pipeline.h"

namespace flir_sdk {

class SequenceRecorder;

class ThermalStream {
 public:
  using OnFrame = OnStreamFrame;
  using OnError = OnStreamError;

  // Not started; makes no SDK call.
  explicit ThermalStream(ACS_Stream* stream);
  ~ThermalStream();
  ThermalStream(ThermalStream&& other) noexcept;
  ThermalStream& operator=(ThermalStream&& other) noexcept;
  ThermalStream(const ThermalStream&) = delete;
  ThermalStream& operator=(const ThermalStream&) = delete;

  // Builds the pipeline and starts the stream; the SDK always gets both
  // callbacks (one that does nothing for a function not given). Raises
  // FLIRSDKError "Stream_getSource returned NULL", "ThermalStreamer_alloc_cpu
  // returned NULL", "Stream_start: ..." on an SDK error, "ThermalStream is
  // already started" for a second start, "ThermalStream is closed".
  void start(OnFrame on_frame = {}, OnError on_error = {});
  // Stops a running stream; does nothing otherwise.
  void stop();

  bool is_streaming() const;
  bool is_thermal() const;
  bool is_dual() const;

  // Frames per second, handed through as they are: no clamping to the
  // minimum and maximum, no error check.
  double get_frame_rate() const;
  void set_frame_rate(double hz);
  double get_min_frame_rate() const;
  double get_max_frame_rate() const;

  // The latest picture as the renderer holds it (stride x height bytes), a
  // copy the caller owns; none before start and after close.
  std::optional<RgbaImage> update_and_render();
  // The same with rows packed to 4 x width bytes.
  std::optional<RgbaImage> render_to_picture();

  // Runs `function` on the streamer's current image while the SDK holds it
  // locked, before returning; the handle is valid only during the call. Keep
  // the function short. Not called before start or after close.
  void with_thermal_image(const std::function<void(ACS_ThermalImage* image)>& function);
  // Settings of the frames that follow; nothing before start or after close.
  void set_palette(PalettePreset palette);
  void set_temperature_unit(TemperatureUnit unit);
  void set_auto_scale(bool auto_scale);
  // Fixes the span (in the image's unit) and switches automatic scaling off,
  // also when the image has no scale object.
  void set_scale_range(double min_val, double max_val);

  // From now on the SDK feeds the stream's frames to the recorder, until
  // detach_recorder. Raises FLIRSDKError when the recorder is closed.
  void attach_recorder(const SequenceRecorder& recorder);
  void detach_recorder();

  void close();
  bool is_open() const { return _stream != nullptr; }

 private:
  ACS_Stream* _handle() const;

  ACS_Stream* _stream = nullptr;
  ACS_ThermalStreamer* _streamer = nullptr;
  ACS_Colorizer* _colorizer = nullptr;
  ACS_Renderer* _renderer = nullptr;
  std::unique_ptr<StreamCallbacks> _callbacks;
};

}  // namespace flir_sdk
