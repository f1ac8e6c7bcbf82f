/*
 * Turns thermal images into numbered frames of one recording file and keeps the state, counters
 * and recording time that go with it. The public methods hold mutex_ while they work; the private
 * helpers expect it to be held already and must not lock it again. An image passes the state
 * check, the interval check, the encoder and then the file, and it counts as recorded only once
 * the file has taken it.
 */
#include "sequence/sequence_recorder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/engine_error.h"
#include "sequence/frame_writer.h"

namespace quarn {

namespace {

const char* state_name(RecorderState state) {
  switch (state) {
    case RecorderState::recording:
      return "recording";
    case RecorderState::paused:
      return "paused";
    default:
      return "stopped";
  }
}

}  // namespace

SequenceRecorder::~SequenceRecorder() {
  try {
    if (state_ != RecorderState::stopped) stop();
  } catch (...) {
    // The temporary keeps the frames; a destructor has no one to tell.
  }
}

void SequenceRecorder::require_state(RecorderState wanted, const char* action) const {
  if (state_ == wanted) return;
  throw EngineError(ErrorCode::wrong_state, std::string("cannot ") + action + " while the recorder is " +
                                                state_name(state_) + " (it must be " + state_name(wanted) +
                                                ")");
}

void SequenceRecorder::start(const std::filesystem::path& path) {
  const std::lock_guard lock(mutex_);
  require_state(RecorderState::stopped, "start");
  // The file is made before any field changes, so if this throws, the recorder stays stopped and
  // keeps the counters of the recording before.
  file_ = std::make_unique<RecordingFile>(path);
  frames_ = 0;
  lost_ = 0;
  last_recorded_.reset();
  elapsed_before_pause_ = {};
  running_since_ = Clock::now();
  state_ = RecorderState::recording;
}

void SequenceRecorder::stop() {
  const std::lock_guard lock(mutex_);
  if (state_ == RecorderState::stopped) {
    throw EngineError(ErrorCode::wrong_state, "cannot stop: the recorder is not recording");
  }
  // Must come before the state changes: once the state is not recording, elapsed() leaves out the
  // time since running_since_.
  elapsed_before_pause_ = elapsed();
  state_ = RecorderState::stopped;
  // The recorder gives up the file before the commit, so a commit that throws still leaves it
  // stopped and ready for another start.
  const std::unique_ptr<RecordingFile> file = std::move(file_);
  file->commit();
}

void SequenceRecorder::pause() {
  const std::lock_guard lock(mutex_);
  require_state(RecorderState::recording, "pause");
  elapsed_before_pause_ = elapsed();
  state_ = RecorderState::paused;
}

void SequenceRecorder::resume() {
  const std::lock_guard lock(mutex_);
  require_state(RecorderState::paused, "resume");
  // Only the running stretch restarts. After 5 s of recording, a 3 s pause and 2 s more, elapsed()
  // gives 5 + 2 = 7 s.
  running_since_ = Clock::now();
  state_ = RecorderState::recording;
}

bool SequenceRecorder::within_interval(const FrameTime& time) const {
  if (!interval_enabled_ || interval_ms_ == 0 || !last_recorded_) return false;
  if (last_recorded_->captured != time.captured) return false;
  const double gap_ms = (time.seconds - last_recorded_->seconds) * 1000.0;
  // With an interval of 100 ms, a gap of 60 ms is skipped and one of 125 ms is recorded. A
  // negative gap, from a capture time that went backwards, is recorded too.
  return gap_ms >= 0.0 && gap_ms < static_cast<double>(interval_ms_);
}

std::optional<uint16_t> SequenceRecorder::recorded_rate(uint16_t camera_rate) const {
  if (!interval_enabled_ || interval_ms_ == 0) return std::nullopt;
  const double kept = 1000.0 / static_cast<double>(interval_ms_);
  // A camera rate of 0 counts as unknown. At 200 ms a 30 Hz camera gives min(30, 5) = 5; at 20 ms
  // it gives min(30, 50) = 30. The interval is at least 1 ms here, so the result is at most 1000
  // and fits 16 bits.
  const double rate = camera_rate > 0 ? std::min<double>(camera_rate, kept) : kept;
  // Whole frames per second: a rate under half a frame is not stated (0).
  return static_cast<uint16_t>(std::lround(rate));
}

bool SequenceRecorder::add_image(const ThermalImage& image) {
  const std::lock_guard lock(mutex_);
  require_state(RecorderState::recording, "add a frame");
  const CameraInfo& camera = image.data.camera();
  FrameTime time;
  if (camera.capture_time_utc != 0) {
    time = {true, camera.capture_time_utc + (camera.capture_milliseconds % 1000) / 1000.0};
  } else {
    time = {false, std::chrono::duration<double>(Clock::now().time_since_epoch()).count()};
  }
  if (within_interval(time)) return false;
  // The frame number is the count of frames written so far, so skipped and lost images leave no
  // gap in the numbering.
  const auto frame =
      encode_sequence_frame(image, static_cast<uint32_t>(frames_),
                            {.jpegls = compression_, .frame_rate = recorded_rate(camera.frame_rate)});
  try {
    file_->append(frame);
  } catch (const EngineError&) {
    ++lost_;
    throw;
  }
  ++frames_;
  last_recorded_ = time;
  return true;
}

void SequenceRecorder::add_lost(size_t frames) {
  std::lock_guard lock(mutex_);
  // Outside a recording the call is ignored, not refused with an error.
  if (state_ == RecorderState::recording) lost_ += frames;
}

size_t SequenceRecorder::frame_count() const {
  const std::lock_guard lock(mutex_);
  return frames_;
}

size_t SequenceRecorder::lost_frames() const {
  const std::lock_guard lock(mutex_);
  return lost_;
}

SequenceRecorder::Clock::duration SequenceRecorder::elapsed() const {
  if (state_ != RecorderState::recording) return elapsed_before_pause_;
  return elapsed_before_pause_ + (Clock::now() - running_since_);
}

size_t SequenceRecorder::elapsed_ms() const {
  const std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed()).count());
}

RecorderState SequenceRecorder::state() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

void SequenceRecorder::set_compression(bool enabled) {
  const std::lock_guard lock(mutex_);
  compression_ = enabled;
}

void SequenceRecorder::set_interval_enabled(bool enabled) {
  const std::lock_guard lock(mutex_);
  interval_enabled_ = enabled;
}

void SequenceRecorder::set_interval_ms(size_t milliseconds) {
  const std::lock_guard lock(mutex_);
  interval_ms_ = milliseconds;
}

}  // namespace quarn
