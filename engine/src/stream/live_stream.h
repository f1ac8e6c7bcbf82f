// One stream of a connected camera: thermal (Mono16 counts) or visual (RGB8).
// start() opens an Aravis stream, queues buffers and starts acquisition; an
// acquisition thread then pops buffers (no GLib main loop), turns each good
// one into a frame, hands it to the sinks (streamers) and the attached
// recorder, and only then calls the caller's frame callback, holding no lock.
//
// Thermal frames carry the constants and conditions the camera reported when
// the stream was made. Frame ids are watched while a recorder is attached:
// frames missing between two received ones (the recorder held the thread up
// so long that the camera's frames found no buffer) count as lost for it.
//
// Control calls (frame rate, start, stop) go to the camera on the caller's
// thread; once the camera is released they fail with ErrorCode::connection_lost.
//
// Locks, always taken in this order: the control lock (camera, Aravis stream,
// thread), then the sinks lock (sinks, recorder), then a sink's own lock. The
// acquisition thread takes only the sinks lock and, under it, the sinks'
// locks; it holds none while the caller's callbacks run. The control lock is
// never held while waiting for the acquisition thread, so a callback may call
// any control function; stop() from a callback does not wait for the thread
// it runs on: it asks the thread to end once the callback returns (no
// callback follows), and the thread then stops the camera's acquisition
// itself.
//
// A stream is owned by shared pointers (the connection, the camera's handle
// list, every streamer built on it) and its running acquisition thread holds
// one too, so it outlives a camera freed from inside its own callback. An
// attached recorder is held weakly: freeing it detaches it.
//
// The stream keeps no image: sinks and the recorder get each frame as plain
// counts with the camera's description (live/live_frame.h) and make their
// own images in the engine, so this folder needs nothing of the engine's
// image code.
#pragma once

#include <arv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/engine_error.h"
#include "camera/gobject_ptr.h"
#include "live/frame_recorder.h"
#include "live/frame_sink.h"
#include "live/frame_source.h"
#include "records/camera_info.h"

namespace quarn::stream {

enum class StreamKind { thermal, visual };

// What the caller hears from the acquisition thread. `release` lets go of
// the caller's state: when callbacks of another owner replace these, or with
// the stream.
struct StreamCallbacks {
  std::function<void()> on_image;
  std::function<void(ErrorCode)> on_error;
  const void* owner = nullptr;
  std::function<void()> release;
};

class LiveStream : public live::FrameSource, public std::enable_shared_from_this<LiveStream> {
 public:
  // Buffers queued for the camera's frames; at 30 Hz they cover about half a
  // second of a recorder that falls behind.
  static constexpr int kBuffers = 16;
  static constexpr int kSocketBufferBytes = 4 << 20;

  // `camera` is shared with the connection (a reference is taken). For a
  // thermal stream, `description` holds the camera's constants, conditions
  // and identity.
  LiveStream(StreamKind kind, ArvCamera* camera, bool dual, CameraInfo description);
  ~LiveStream() override;
  LiveStream(const LiveStream&) = delete;
  LiveStream& operator=(const LiveStream&) = delete;

  bool thermal() const noexcept override { return kind_ == StreamKind::thermal; }
  bool dual() const noexcept { return dual_; }
  bool streaming() const noexcept { return streaming_; }

  // Throws EngineError(ErrorCode::wrong_state) while streaming, the camera's
  // refusal as ErrorCode::camera_unreachable, ErrorCode::connection_lost after release.
  void start(StreamCallbacks callbacks);
  // Waits for the acquisition thread; no frame callback starts after it.
  // From the stream's own callback it only asks the thread to end (see above).
  void stop();

  double frame_rate();
  void set_frame_rate(double hz);  // passed to the camera as given
  double min_frame_rate();
  double max_frame_rate();

  // Frames go to the recorder from the next one on; detach waits for a frame
  // being recorded, so the recorder may be closed once it returns.
  void attach_recorder(const std::shared_ptr<live::FrameRecorder>& recorder);
  void detach_recorder();
  void add_sink(live::FrameSink* sink) override;
  void remove_sink(live::FrameSink* sink) override;
  std::shared_ptr<live::FrameSource> share() override { return shared_from_this(); }

  // How long no frame has come while streaming; none when not streaming.
  std::optional<std::chrono::steady_clock::duration> silence() const;
  // The camera is gone: stops and lets go of it.
  void release();
  // The camera stopped answering: control calls fail at once from now on
  // instead of waiting for it, and stop() no longer tells it to stop.
  void mark_lost() noexcept { lost_ = true; }

 private:
  ArvCamera* camera_or_throw();
  void wait_until_stopped(std::unique_lock<std::mutex>& lock);
  void join_ended_thread(std::unique_lock<std::mutex>& lock);
  void end_acquisition_locked();
  void acquire(std::shared_ptr<LiveStream> keep_alive);
  void deliver(ArvBuffer* buffer);
  void deliver_thermal(const uint8_t* data, int width, int height);
  void count_missing(guint64 frame_id);
  void report_error(ErrorCode code, const std::string& message);

  const StreamKind kind_;
  const bool dual_;

  std::mutex control_mutex_;  // camera, stream, thread: start/stop/release
  camera::GObjectPtr<ArvCamera> camera_;
  camera::GObjectPtr<ArvStream> stream_;
  std::thread thread_;
  std::thread::id acquisition_thread_;  // set while thread_ runs
  bool stopping_ = false;               // a stop() waits for the thread
  std::condition_variable stopped_;
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> streaming_{false};
  std::atomic<bool> lost_{false};
  StreamCallbacks callbacks_;

  std::mutex sinks_mutex_;  // sinks, recorder, frame ids
  std::vector<live::FrameSink*> sinks_;
  std::weak_ptr<live::FrameRecorder> recorder_;
  std::optional<guint64> last_frame_id_;

  // The camera's description with the size of the latest frame; acquisition
  // thread only.
  CameraInfo frame_description_;
  std::atomic<std::chrono::steady_clock::rep> last_frame_at_{0};
};

}  // namespace quarn::stream
