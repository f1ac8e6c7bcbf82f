#pragma once
// SequenceRecorder: the owner of one SDK sequence recorder, which writes
// frames into sequence files: images the caller adds, or the frames of a
// live stream it is attached to. Its state, counters and settings live in the
// SDK; the wrapper keeps only the handle and checks no state before a call.
// Closing is idempotent; the destructor closes. Movable, not copyable.
#include <atlas_c_sdk.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "flir_sdk/thermal_image.h"

namespace flir_sdk {

class SequenceRecorder {
 public:
  // Raises FLIRSDKError "Failed to allocate SequenceRecorder".
  SequenceRecorder();
  ~SequenceRecorder();
  SequenceRecorder(SequenceRecorder&& other) noexcept;
  SequenceRecorder& operator=(SequenceRecorder&& other) noexcept;
  SequenceRecorder(const SequenceRecorder&) = delete;
  SequenceRecorder& operator=(const SequenceRecorder&) = delete;

  // Every operation below raises FLIRSDKError "SequenceRecorder is closed"
  // after close. start, stop and add_image raise FLIRSDKError when the SDK
  // reports an error ("Recorder start {path}", "Recorder stop",
  // "Recorder addImage"); the others report nothing.
  void start(const std::string& file_path);
  void stop();
  void pause();
  void resume();
  // The image (a ThermalImage or a BorrowedThermalImage) stays its owner's.
  void add_image(const ThermalImage& image);

  size_t frame_count() const;
  size_t lost_frames() const;
  size_t elapsed_ms() const;
  // RECORDER_STATE_STOPPED, RECORDER_STATE_PAUSED or RECORDER_STATE_RECORDING.
  int32_t state() const;

  void set_compression(bool enabled);
  // Enabling with ms 0 keeps the interval the SDK holds; disabling never
  // changes it.
  void set_frame_interval(bool enabled, size_t ms = 0);

  void close();
  bool is_open() const { return _ptr != nullptr; }
  // The SDK handle, for attaching to a stream; null after close.
  ACS_ThermalSequenceRecorder* handle() const { return _ptr; }

 private:
  ACS_ThermalSequenceRecorder* _recorder() const;

  ACS_ThermalSequenceRecorder* _ptr = nullptr;
};

}  // namespace flir_sdk
