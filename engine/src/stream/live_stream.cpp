/*
 * Runs the acquisition of one camera stream. start() sets up an Aravis stream and a thread that
 * pops buffers, checks them and passes the pixels to the sinks and the recorder, then calls
 * on_image. control_mutex_ covers starting, stopping and the camera's features, while sinks_mutex_
 * covers the sinks, the recorder and the last frame id. A stop from another thread joins the
 * acquisition thread; a stop from a callback only sets flags, and the thread cleans up after
 * itself. The callbacks stay in place after a stop, until a later start replaces them or the
 * stream is destroyed.
 */
#include "stream/live_stream.h"

#include <algorithm>

#include "base/engine_error.h"
#include "base/last_error.h"
#include "camera/camera_features.h"
#include "records/raw_data_decoder.h"

namespace quarn::stream {

namespace {

using Clock = std::chrono::steady_clock;

// Without `pick` this reads the current value; with it, the feature's bounds are read and `pick`
// chooses one of them.
double float_feature(ArvCamera* camera, const char* name, double (*pick)(double, double) = nullptr) {
  camera::GErrorSlot error;
  ArvDevice* device = arv_camera_get_device(camera);
  double value = 0.0;
  if (pick == nullptr) {
    value = arv_device_get_float_feature_value(device, name, error.out());
  } else {
    double min = 0.0;
    double max = 0.0;
    arv_device_get_float_feature_bounds(device, name, &min, &max, error.out());
    value = pick(min, max);
  }
  if (error.failed())
    throw EngineError(ErrorCode::camera_unreachable, name + std::string(": ") + error.message());
  return value;
}

}  // namespace

LiveStream::LiveStream(StreamKind kind, ArvCamera* camera, bool dual, CameraInfo description)
    : kind_(kind), dual_(dual), frame_description_(std::move(description)) {
  camera_.reset(ARV_CAMERA(g_object_ref(camera)));
}

LiveStream::~LiveStream() {
  std::unique_lock lock(control_mutex_);
  wait_until_stopped(lock);
  stop_requested_ = true;
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id()) {
      // The acquisition thread let go of the last reference as it ends.
      thread_.detach();
    } else {
      // The ending thread locks control_mutex_ itself, so joining it with the lock held would
      // deadlock.
      std::thread ended = std::move(thread_);
      lock.unlock();
      ended.join();
      lock.lock();
    }
  }
  end_acquisition_locked();
  lock.unlock();
  // Runs last and without the lock, once no acquisition can use the callbacks any more.
  if (callbacks_.release) callbacks_.release();
}

// The caller holds control_mutex_, and must call again after any wait that let go of it, since
// release() may have dropped the camera meanwhile.
ArvCamera* LiveStream::camera_or_throw() {
  if (!camera_ || lost_)
    throw EngineError(ErrorCode::connection_lost, "the camera of this stream is disconnected");
  return camera_.get();
}

void LiveStream::wait_until_stopped(std::unique_lock<std::mutex>& lock) {
  stopped_.wait(lock, [&] { return !stopping_; });
}

void LiveStream::join_ended_thread(std::unique_lock<std::mutex>& lock) {
  wait_until_stopped(lock);
  if (!thread_.joinable()) return;
  stop_requested_ = true;
  std::thread acquisition = std::move(thread_);
  // Set before the lock opens: other callers then wait in wait_until_stopped(), and the ending
  // thread leaves end_acquisition_locked() to this one.
  stopping_ = true;
  // The thread may be in a callback that takes the control lock.
  lock.unlock();
  acquisition.join();
  lock.lock();
  stopping_ = false;
  // Thread ids can be reused after a join, so a stale one could make an unrelated caller look like
  // the acquisition thread.
  acquisition_thread_ = {};
  end_acquisition_locked();
  stopped_.notify_all();
}

// The caller holds control_mutex_. A second call does nothing more, because stream_ is empty by
// then.
void LiveStream::end_acquisition_locked() {
  streaming_ = false;
  if (!stream_) return;
  if (lost_) {
    camera::release_in_background(std::move(stream_));
    return;
  }
  if (camera_) {
    camera::GErrorSlot error;
    // The error is not looked at: the stream is dropped whether or not the camera accepts the
    // stop.
    arv_camera_stop_acquisition(camera_.get(), error.out());
  }
  stream_.reset();
}

void LiveStream::start(StreamCallbacks callbacks) {
  std::unique_lock lock(control_mutex_);
  // The acquisition thread cannot join itself, so a restart from its own callback is refused.
  if (std::this_thread::get_id() == acquisition_thread_)
    throw EngineError(ErrorCode::wrong_state, "the stream is stopping; start it again from another thread");
  wait_until_stopped(lock);
  ArvCamera* camera = camera_or_throw();
  // A joinable thread without a stop request is still running. One with a request was stopped from
  // its callback and has to be joined first, because assigning to a joinable std::thread
  // terminates the program.
  if (thread_.joinable() && !stop_requested_)
    throw EngineError(ErrorCode::wrong_state, "the stream is already streaming");
  join_ended_thread(lock);  // stopped from its own callback
  camera = camera_or_throw();

  camera::GErrorSlot error;
  // Kept in a local until the camera has started, so an error on the way drops the new stream and
  // leaves the earlier callbacks in place.
  camera::GObjectPtr<ArvStream> stream(arv_camera_create_stream(camera, nullptr, nullptr, error.out()));
  if (error.failed() || !stream) {
    throw EngineError(ErrorCode::camera_unreachable, "the camera opens no stream: " + error.message());
  }
  if (ARV_IS_GV_STREAM(stream.get())) {
    // A fixed socket buffer keeps loopback and gigabit links free of lost frames.
    g_object_set(stream.get(), "socket-buffer", ARV_GV_STREAM_SOCKET_BUFFER_FIXED, "socket-buffer-size",
                 kSocketBufferBytes, nullptr);
  }
  const guint payload = arv_camera_get_payload(camera, error.out());
  if (error.failed() || payload == 0) {
    throw EngineError(ErrorCode::camera_unreachable, "the camera states no frame size: " + error.message());
  }
  // Each buffer holds one whole frame of `payload` bytes, and the stream takes ownership of it.
  for (int i = 0; i < kBuffers; ++i) arv_stream_push_buffer(stream.get(), arv_buffer_new(payload, nullptr));
  arv_camera_set_acquisition_mode(camera, ARV_ACQUISITION_MODE_CONTINUOUS, error.out());
  if (error.failed())
    throw EngineError(ErrorCode::camera_unreachable, "acquisition mode: " + error.message());
  arv_camera_start_acquisition(camera, error.out());
  if (error.failed())
    throw EngineError(ErrorCode::camera_unreachable, "acquisition start: " + error.message());

  std::function<void()> release_earlier;
  // When the same owner starts again, its earlier release callback is replaced without being
  // called, since the owner is still in use. For another owner it runs at the end, outside the
  // lock.
  if (callbacks_.release && callbacks_.owner != callbacks.owner)
    release_earlier = std::move(callbacks_.release);
  callbacks_ = std::move(callbacks);
  stream_ = std::move(stream);
  stop_requested_ = false;
  // Set before streaming_, so silence() counts from this start and not from an earlier run's last
  // frame. A camera that sends nothing at all is noticed this way too.
  last_frame_at_ = Clock::now().time_since_epoch().count();
  streaming_ = true;
  // The thread gets a shared reference to the stream, so the object cannot be destroyed under the
  // running loop when a shared_ptr owns it.
  thread_ = std::thread(&LiveStream::acquire, this, weak_from_this().lock());
  // Stored while the lock is held: a first callback that calls stop() waits for the lock and then
  // finds its own id here.
  acquisition_thread_ = thread_.get_id();
  lock.unlock();
  if (release_earlier) release_earlier();
}

void LiveStream::stop() {
  std::unique_lock lock(control_mutex_);
  if (std::this_thread::get_id() == acquisition_thread_) {
    // From the stream's own callback: the thread ends when it returns.
    stop_requested_ = true;
    // Ends the silence count at once, so a slow callback is not taken for a lost connection.
    streaming_ = false;
    return;
  }
  join_ended_thread(lock);
}

// After this the camera functions throw connection_lost, even though the object itself may still
// be held.
void LiveStream::release() {
  stop();
  std::lock_guard lock(control_mutex_);
  camera_.reset();
}

double LiveStream::frame_rate() {
  std::lock_guard lock(control_mutex_);
  return float_feature(camera_or_throw(), camera::features::kFrameRate);
}

void LiveStream::set_frame_rate(double hz) {
  std::lock_guard lock(control_mutex_);
  camera::GErrorSlot error;
  arv_device_set_float_feature_value(arv_camera_get_device(camera_or_throw()), camera::features::kFrameRate,
                                     hz, error.out());
  if (error.failed()) throw EngineError(ErrorCode::camera_unreachable, "frame rate: " + error.message());
}

double LiveStream::min_frame_rate() {
  std::lock_guard lock(control_mutex_);
  return float_feature(camera_or_throw(), camera::features::kFrameRate,
                       [](double min, double) { return min; });
}

double LiveStream::max_frame_rate() {
  std::lock_guard lock(control_mutex_);
  return float_feature(camera_or_throw(), camera::features::kFrameRate,
                       [](double, double max) { return max; });
}

void LiveStream::attach_recorder(const std::shared_ptr<live::FrameRecorder>& recorder) {
  if (!thermal()) throw EngineError(ErrorCode::unsupported, "only a thermal stream can be recorded");
  std::lock_guard lock(sinks_mutex_);
  recorder_ = recorder;
  // Forgets the last id, so frames that passed before the recorder was attached are not counted as
  // lost.
  last_frame_id_.reset();
}

void LiveStream::detach_recorder() {
  std::lock_guard lock(sinks_mutex_);
  recorder_.reset();
}

void LiveStream::add_sink(live::FrameSink* sink) {
  std::lock_guard lock(sinks_mutex_);
  sinks_.push_back(sink);
}

// Frames are delivered under the same mutex, so this waits for a delivery in progress; afterwards
// the sink gets no more calls.
void LiveStream::remove_sink(live::FrameSink* sink) {
  std::lock_guard lock(sinks_mutex_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

std::optional<Clock::duration> LiveStream::silence() const {
  if (!streaming_) return std::nullopt;
  return Clock::now().time_since_epoch() - Clock::duration(last_frame_at_.load());
}

void LiveStream::acquire(std::shared_ptr<LiveStream> keep_alive) {
  constexpr guint64 kPopTimeoutUs = 100000;
  ArvStream* stream = stream_.get();  // kept by the stream until this thread ends
  while (!stop_requested_) {
    // The timeout bounds how long a stop waits for an idle camera: the flag is looked at again
    // after at most 100 ms.
    ArvBuffer* buffer = arv_stream_timeout_pop_buffer(stream, kPopTimeoutUs);
    if (buffer == nullptr) continue;
    // An incomplete buffer is dropped without an error; the gap in the ids shows it to
    // count_missing() when the next good frame comes.
    if (arv_buffer_get_status(buffer) == ARV_BUFFER_STATUS_SUCCESS) {
      // An exception that left the thread function would end the program, and the buffer would not
      // get back to the stream.
      try {
        deliver(buffer);
      } catch (const EngineError& e) {
        report_error(e.code(), e.what());
      } catch (const std::exception& e) {
        report_error(ErrorCode::internal, e.what());
      }
    }
    // Aravis may now overwrite the buffer, so the spans given to sinks and recorder are valid only
    // during their call.
    arv_stream_push_buffer(stream, buffer);
  }
  std::unique_lock lock(control_mutex_);
  // Stopped from a callback: nobody waits for this thread to end the acquisition.
  if (!stopping_) end_acquisition_locked();
  // Unlocked before the reference goes, because the destructor it may trigger locks control_mutex_
  // itself.
  lock.unlock();
  keep_alive.reset();  // may be the last reference: the stream ends here
}

void LiveStream::deliver(ArvBuffer* buffer) {
  size_t size = 0;
  const auto* data = static_cast<const uint8_t*>(arv_buffer_get_data(buffer, &size));
  const int width = arv_buffer_get_image_width(buffer);
  const int height = arv_buffer_get_image_height(buffer);
  const ArvPixelFormat format = arv_buffer_get_image_pixel_format(buffer);
  if (data == nullptr || width <= 0 || height <= 0 || width > kMaxRawSide || height > kMaxRawSide) return;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Noted before the format check: a camera that sends the wrong format gives errors but does not
  // count as silent.
  last_frame_at_ = Clock::now().time_since_epoch().count();
  if (thermal()) {
    // The size check keeps the spans inside the buffer: 640 x 480 is 307200 pixels, so 614400
    // bytes here and 921600 for RGB8 below.
    if (format != ARV_PIXEL_FORMAT_MONO_16 || size < pixels * 2) {
      throw EngineError(ErrorCode::unsupported, "the thermal stream sends no Mono16 counts");
    }
    count_missing(arv_buffer_get_frame_id(buffer));
    deliver_thermal(data, width, height);
  } else {
    if (format != ARV_PIXEL_FORMAT_RGB_8_PACKED || size < pixels * 3) {
      throw EngineError(ErrorCode::unsupported, "the visual stream sends no RGB8 pixels");
    }
    std::lock_guard lock(sinks_mutex_);
    for (auto* sink : sinks_) sink->visual_frame(std::span<const uint8_t>(data, pixels * 3), width, height);
  }
  if (callbacks_.on_image) callbacks_.on_image();
}

void LiveStream::deliver_thermal(const uint8_t* data, int width, int height) {
  frame_description_.width = width;
  frame_description_.height = height;
  const live::LiveFrame frame{
      std::span<const uint16_t>(reinterpret_cast<const uint16_t*>(data),
                                static_cast<size_t>(width) * static_cast<size_t>(height)),
      frame_description_};
  std::lock_guard lock(sinks_mutex_);
  for (auto* sink : sinks_) sink->thermal_frame(frame);
  // The stream holds the recorder weakly, so one that is already gone is simply passed over.
  if (const auto recorder = recorder_.lock()) recorder->add_frame(frame);
}

void LiveStream::count_missing(guint64 frame_id) {
  std::lock_guard lock(sinks_mutex_);
  const auto recorder = recorder_.lock();
  if (recorder && last_frame_id_ && frame_id != *last_frame_id_ + 1) {
    // GigE Vision ids are 16 bits wide and skip 0 when they wrap.
    guint64 missing = 0;
    if (frame_id > *last_frame_id_) {
      // From id 10 to id 14, 14 - 10 - 1 = 3 frames are missing.
      missing = frame_id - *last_frame_id_ - 1;
    } else if (*last_frame_id_ <= 0xFFFF && frame_id >= 1) {
      // From 65534 to 2 this gives 1 + 1 = 2, the frames 65535 and 1; from 65535 to 1 it gives 0.
      missing = (0xFFFF - *last_frame_id_) + (frame_id - 1);
    }
    if (missing > 0) recorder->add_lost(static_cast<size_t>(missing));
  }
  // Kept up to date without a recorder as well; attach_recorder() clears it.
  last_frame_id_ = frame_id;
}

void LiveStream::report_error(ErrorCode code, const std::string& message) {
  if (!callbacks_.on_error) return;
  // The message can be read as the thread's last error during the callback and is cleared after
  // it. Without an on_error callback the error is dropped.
  set_last_error(code, message);
  callbacks_.on_error(code);
  clear_last_error();
}

}  // namespace quarn::stream
