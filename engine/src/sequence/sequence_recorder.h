// Records frames into a sequence file (.seq; JPEG-LS counts as in .csq
// frames when compression is on). Each recording goes to a temporary file
// beside the target and is renamed over it on stop (io/recording_file.h): a
// crash leaves the frames so far readable in the temporary, never a damaged
// target.
//
// States: stopped --start--> recording --pause--> paused --resume-->
// recording; stop from recording or paused. A call in another state throws
// EngineError(ErrorCode::wrong_state) and changes nothing.
//
// With the frame interval enabled, a frame closer than the interval to the
// last recorded one is skipped (not counted, and not lost). Frames are timed
// by their capture time when they carry one, else by their arrival. Each
// frame then states the rate the interval leaves (1000 / interval frames
// per second, or the camera's own rate when that is lower), not the rate
// the camera took them at.
// Lost frames: those that could not be written (the file then keeps every
// frame before them whole).
//
// Thread-safe: frames of a stream arrive on its thread while the caller reads
// the counters and the state.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "image/thermal_image.h"
#include "io/recording_file.h"

namespace quarn {

enum class RecorderState : int32_t { stopped, paused, recording };

class SequenceRecorder {
 public:
  SequenceRecorder() = default;
  // Stops a recording still running, so its frames reach the target.
  ~SequenceRecorder();
  SequenceRecorder(const SequenceRecorder&) = delete;
  SequenceRecorder& operator=(const SequenceRecorder&) = delete;

  // Throws EngineError(ErrorCode::file_write) when the temporary cannot be made.
  void start(const std::filesystem::path& path);
  // Throws EngineError(ErrorCode::file_write) when the file cannot be completed;
  // the recorder is stopped either way and the temporary keeps the frames.
  void stop();
  void pause();
  void resume();
  // True when recorded, false when the interval skipped it. Throws
  // EngineError(ErrorCode::no_data) for an image never opened.
  bool add_image(const ThermalImage& image);

  // Counts frames that never reached the recorder (a live stream whose
  // recorder fell behind); only while recording.
  void add_lost(size_t frames);

  size_t frame_count() const;
  size_t lost_frames() const;
  // Time spent recording since start, pauses left out.
  size_t elapsed_ms() const;
  RecorderState state() const;

  void set_compression(bool enabled);
  void set_interval_enabled(bool enabled);
  void set_interval_ms(size_t milliseconds);

 private:
  using Clock = std::chrono::steady_clock;
  // When a frame was taken: its capture time (seconds since 1970) or its
  // arrival, which are not compared with each other.
  struct FrameTime {
    bool captured = false;
    double seconds = 0.0;
  };
  void require_state(RecorderState wanted, const char* action) const;
  bool within_interval(const FrameTime& time) const;
  std::optional<uint16_t> recorded_rate(uint16_t camera_rate) const;
  Clock::duration elapsed() const;

  mutable std::mutex mutex_;
  RecorderState state_ = RecorderState::stopped;
  std::unique_ptr<RecordingFile> file_;
  size_t frames_ = 0;
  size_t lost_ = 0;
  bool compression_ = false;
  bool interval_enabled_ = false;
  size_t interval_ms_ = 0;
  std::optional<FrameTime> last_recorded_;
  Clock::duration elapsed_before_pause_{};
  Clock::time_point running_since_;
};

}  // namespace quarn
