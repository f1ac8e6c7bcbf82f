/*
 * Opens a camera and the visual companion it may name, has the factory make a stream for each, and
 * watches for the connection to go. Loss is noticed in two ways: Aravis's signal sets a flag in
 * WatchState, and the watch thread polls how long the streams have been silent. WatchState is
 * shared between the session, the signal handlers and the thread, so each can finish after the
 * others are gone. Teardown runs in a fixed order: signal handlers, watch, streams, then the
 * cameras.
 */
#include "stream/camera_session.h"

#include "base/engine_error.h"
#include "base/last_error.h"
#include "camera/camera_features.h"
#include "camera/device_opener.h"
#include "radiometry/calibration.h"

namespace quarn::camera {

namespace {

constexpr int kLoopbackPacketSize = 8192;

// Falls back both when the device lacks the feature and when reading it fails, so a camera with
// few features still gets a complete record.
double feature_or(ArvCamera* camera, const char* name, double fallback) {
  ArvDevice* device = arv_camera_get_device(camera);
  GErrorSlot error;
  if (!arv_device_is_feature_available(device, name, error.out()) || error.failed()) return fallback;
  const double value = arv_device_get_float_feature_value(device, name, error.out());
  return error.failed() ? fallback : value;
}

// The camera's identity, constants and conditions, as a camera-info record
// for the frames of its thermal stream.
CameraInfo describe(ArvCamera* camera) {
  namespace f = features;
  CameraInfo info;
  info.model = string_feature(camera, "DeviceModelName");
  info.serial_number = string_feature(camera, "DeviceSerialNumber");
  if (info.serial_number.empty()) info.serial_number = string_feature(camera, "DeviceID");
  info.software = string_feature(camera, "DeviceVersion");
  const Calibration& defaults = kDefaultCalibration;
  auto& planck = info.calibration.planck;
  // The camera states a single R, which stands for r1 / r2, so r2 is fixed at 1 and the default is
  // divided to match. If the defaults were r1 = 15000 and r2 = 0.015, the fallback would be
  // 1000000.
  planck.r1 = feature_or(camera, f::kPlanckR, defaults.planck.r1 / defaults.planck.r2);
  planck.r2 = 1.0;
  planck.b = feature_or(camera, f::kPlanckB, defaults.planck.b);
  planck.f = feature_or(camera, f::kPlanckF, defaults.planck.f);
  planck.o = feature_or(camera, f::kPlanckO, defaults.planck.o);
  auto& air = info.calibration.atmosphere;
  air.x = feature_or(camera, f::kAtmosphereX, defaults.atmosphere.x);
  air.alpha1 = feature_or(camera, f::kAtmosphereAlpha1, defaults.atmosphere.alpha1);
  air.alpha2 = feature_or(camera, f::kAtmosphereAlpha2, defaults.atmosphere.alpha2);
  air.beta1 = feature_or(camera, f::kAtmosphereBeta1, defaults.atmosphere.beta1);
  air.beta2 = feature_or(camera, f::kAtmosphereBeta2, defaults.atmosphere.beta2);
  auto& p = info.parameters;
  // Each parameter is its own fallback: what CameraInfo was constructed with stays when the camera
  // does not state the value.
  p.emissivity = feature_or(camera, f::kEmissivity, p.emissivity);
  p.distance_m = feature_or(camera, f::kDistance, p.distance_m);
  p.reflected_k = feature_or(camera, f::kReflectedTemperature, p.reflected_k);
  p.atmospheric_k = feature_or(camera, f::kAtmosphericTemperature, p.atmospheric_k);
  p.relative_humidity = feature_or(camera, f::kRelativeHumidity, p.relative_humidity);
  p.window_k = feature_or(camera, f::kWindowTemperature, p.window_k);
  p.window_transmission = feature_or(camera, f::kWindowTransmission, p.window_transmission);
  return info;
}

// A pixel format that cannot be read counts as no counts, and the constructor then makes a visual
// stream for the camera.
bool sends_counts(ArvCamera* camera) {
  GErrorSlot error;
  const ArvPixelFormat format = arv_camera_get_pixel_format(camera, error.out());
  return !error.failed() && format == ARV_PIXEL_FORMAT_MONO_16;
}

}  // namespace

CameraSession::CameraSession(const CameraIdentity& identity, const StreamFactory& make_stream)
    : thermal_(open_camera(identity)) {
  const std::string companion = string_feature(thermal_.get(), features::kVisualCompanion);
  if (!companion.empty()) visual_ = open_camera_at(companion);
  if (is_loopback_address(identity.address)) {
    // Loopback carries large datagrams: fewer packets per frame keep large
    // frames at full rate.
    for (ArvCamera* camera : {thermal_.get(), visual_.get()}) {
      GErrorSlot error;
      // A failure is ignored on purpose: the larger packets only help speed, and the camera still
      // works with its own size.
      if (camera != nullptr) arv_camera_gv_set_packet_size(camera, kLoopbackPacketSize, error.out());
    }
  }
  const bool dual = static_cast<bool>(visual_);
  if (sends_counts(thermal_.get())) {
    streams_.push_back(
        make_stream(stream::StreamKind::thermal, thermal_.get(), dual, describe(thermal_.get())));
  } else {
    streams_.push_back(make_stream(stream::StreamKind::visual, thermal_.get(), false, CameraInfo{}));
  }
  if (visual_) {
    streams_.push_back(make_stream(stream::StreamKind::visual, visual_.get(), dual, CameraInfo{}));
  }
  for (ArvCamera* camera : {thermal_.get(), visual_.get()}) {
    if (camera == nullptr) continue;
    ArvDevice* device = arv_camera_get_device(camera);
    // The handler holds its own share of the state: disconnecting does not
    // wait for an emission running on Aravis's heartbeat thread, and GLib
    // frees the share only once that emission is over.
    auto* share = new std::shared_ptr<WatchState>(watch_state_);
    // The device pointer is stored without a reference of its own, so the handler has to be
    // disconnected while thermal_ and visual_ still hold their cameras.
    signal_handlers_.emplace_back(
        device, g_signal_connect_data(
                    device, "control-lost", G_CALLBACK(&on_control_lost), share,
                    [](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<WatchState>*>(data); },
                    GConnectFlags{}));
  }
}

CameraSession::~CameraSession() {
  for (const auto& [device, handler] : signal_handlers_) g_signal_handler_disconnect(device, handler);
  stop_watch();
  for (auto& stream : streams_) stream->release();
  // A lost camera is handed to release_in_background; otherwise the member destructors drop both
  // cameras here.
  if (lost()) {
    release_in_background(std::move(visual_), std::move(thermal_));
  }
}

void CameraSession::on_control_lost(ArvDevice*, gpointer share) {
  auto& watch = **static_cast<std::shared_ptr<WatchState>*>(share);
  {
    std::lock_guard lock(watch.mutex);
    watch.control_lost = true;
  }
  watch.wake.notify_all();
}

void CameraSession::watch(DisconnectCallback on_disconnected) {
  // Weak references, so the watch does not keep a stream alive that its holders have let go; such
  // streams are passed over below.
  std::vector<std::weak_ptr<stream::LiveStream>> watched(streams_.begin(), streams_.end());
  watch_thread_ = std::thread([state = watch_state_, watched, on_disconnected = std::move(on_disconnected)] {
    std::unique_lock lock(state->mutex);
    while (!state->stop) {
      // Silence sends no signal, so the thread wakes at least every 100 ms to look. A control-lost
      // notice that arrives before the wait begins is also found at the next wake.
      state->wake.wait_for(lock, std::chrono::milliseconds(100));
      if (state->stop) return;
      bool silent = false;
      for (const auto& weak : watched) {
        const auto stream = weak.lock();
        if (!stream) continue;
        const auto silence = stream->silence();
        // A stream that is not streaming reports no silence and cannot trigger a loss. With the
        // 2000 ms limit, 1950 ms passes and 2050 ms counts as lost.
        silent = silent || (silence && *silence > kFrameSilence);
      }
      if (!state->control_lost && !silent) continue;
      state->lost = true;
      for (const auto& weak : watched) {
        if (const auto stream = weak.lock()) stream->mark_lost();
      }
      // The callback may end the session, and stop_watch() takes this same mutex; keeping it
      // locked would deadlock.
      lock.unlock();
      set_last_error(ErrorCode::connection_lost, state->control_lost ? "the camera stopped answering"
                                                                     : "the camera stopped sending frames");
      if (on_disconnected) on_disconnected(ErrorCode::connection_lost);
      clear_last_error();
      return;
    }
  });
}

void CameraSession::stop_watch() {
  {
    std::lock_guard lock(watch_state_->mutex);
    watch_state_->stop = true;
  }
  watch_state_->wake.notify_all();
  // Lets two threads stop the watch at once: the second waits here, then finds nothing left to
  // join. The state's mutex is already free by now, because the watch thread needs it to finish.
  std::lock_guard lock(watch_join_mutex_);
  if (!watch_thread_.joinable()) return;
  // Ended from its own disconnect callback: the thread finishes by itself.
  if (watch_thread_.get_id() == std::this_thread::get_id()) {
    // Detaching works because the thread uses its own share of the state and weak stream
    // references, not this session.
    watch_thread_.detach();
  } else {
    watch_thread_.join();
  }
}

std::vector<std::shared_ptr<stream::LiveStream>> CameraSession::take_streams() {
  stop_watch();
  for (auto& stream : streams_) stream->release();
  // The member is left empty, so the destructor has no streams to release a second time.
  return std::move(streams_);
}

}  // namespace quarn::camera
