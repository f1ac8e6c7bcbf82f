// The object behind an ACS_Camera handle. connect() returns at once: a
// connector thread opens the camera (a dead address takes Aravis a few
// seconds to give up on), and is_connected() tells when it is done, or, with
// the thread's last error, why it failed. Stream objects stay valid until the
// camera is freed, also across disconnect (they then answer "not
// streaming" and their control calls fail).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/stream_objects.h"
#include "atlas_c_sdk.h"
#include "camera/camera_identity.h"
#include "stream/camera_session.h"

struct ACS_Camera_ {
  ~ACS_Camera_();

  void connect(const quarn::camera::CameraIdentity& identity,
               quarn::camera::DisconnectCallback on_disconnected);
  void disconnect();
  // Throws EngineError while connecting (quarn::ErrorCode::wrong_state), after a failed
  // connect (its error), after a lost connection (quarn::ErrorCode::connection_lost).
  bool is_connected();
  size_t stream_count();
  ACS_Stream_* stream(size_t index);

 private:
  enum class State { idle, connecting, connected, failed };

  std::mutex mutex_;
  State state_ = State::idle;
  quarn::ErrorCode failure_code_ = quarn::ErrorCode::none;
  std::string failure_message_;
  std::string target_;
  std::thread connector_;
  std::unique_ptr<quarn::camera::CameraSession> session_;
  std::vector<std::unique_ptr<quarn::stream::LiveStream>> retired_streams_;
};
