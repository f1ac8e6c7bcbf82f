// A connected camera: the Aravis camera (and the paired visual device of a
// dual camera), its streams, and the watch for a lost connection. A
// connection counts as lost when Aravis reports `control-lost` (the camera
// stopped answering heartbeats, seconds after it went) or when a streaming
// stream has had no frame for kFrameSilence, whichever comes first; the
// disconnect callback then runs once, on the watch's own thread, with no
// lock held and the thread's last error telling why.
#pragma once

#include <arv.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/engine_error.h"
#include "camera/camera_identity.h"
#include "camera/gobject_ptr.h"
#include "stream/live_stream.h"

namespace quarn::camera {

// Told once, with the reason, when the connection is lost.
using DisconnectCallback = std::function<void(ErrorCode)>;

// Makes the stream objects (the C interface makes its own handle objects).
using StreamFactory =
    std::function<std::shared_ptr<stream::LiveStream>(stream::StreamKind, ArvCamera*, bool dual, CameraInfo)>;

class CameraSession {
 public:
  static constexpr std::chrono::milliseconds kFrameSilence{2000};

  // Opens the camera and its streams; blocks. Throws EngineError
  // (ErrorCode::camera_unreachable with Aravis's reason).
  CameraSession(const CameraIdentity& identity, const StreamFactory& make_stream);
  // Stops the watch and the streams; the stream objects are handed out by
  // take_streams() first when handles to them may still be held.
  ~CameraSession();
  CameraSession(const CameraSession&) = delete;
  CameraSession& operator=(const CameraSession&) = delete;

  void watch(DisconnectCallback on_disconnected);
  bool lost() const noexcept { return watch_state_->lost; }
  std::vector<std::shared_ptr<stream::LiveStream>>& streams() noexcept { return streams_; }
  // Stops and releases every stream and hands the objects over.
  std::vector<std::shared_ptr<stream::LiveStream>> take_streams();

 private:
  struct WatchState {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::atomic<bool> control_lost{false};
    std::atomic<bool> lost{false};
  };
  static void on_control_lost(ArvDevice* device, gpointer share);
  void stop_watch();

  GObjectPtr<ArvCamera> thermal_;
  GObjectPtr<ArvCamera> visual_;
  std::vector<std::shared_ptr<stream::LiveStream>> streams_;
  std::shared_ptr<WatchState> watch_state_ = std::make_shared<WatchState>();
  std::vector<std::pair<ArvDevice*, gulong>> signal_handlers_;
  std::mutex watch_join_mutex_;
  std::thread watch_thread_;
};

}  // namespace quarn::camera
