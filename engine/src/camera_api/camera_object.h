// The object behind an ACS_Camera handle. connect() returns at once: a
// connector thread opens the camera (a dead address takes Aravis a few
// seconds to give up on), and is_connected() tells when it is done, or, with
// the thread's last error, why it failed. disconnect() cancels a connect
// still under way without waiting for it: each connect is an attempt with a
// number, and a connector whose attempt is no longer the current one closes
// what it opened instead of installing it (finished connector threads are
// joined at the next connect, the rest when the camera is freed). Stream
// objects stay valid until the camera is freed, also across disconnect
// (they then answer "not streaming", fail their control calls, and keep no
// frame).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "atlas_c_sdk.h"
#include "camera/camera_identity.h"
#include "camera_api/stream_objects.h"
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
  struct Connector {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
  };
  uint64_t attempt_ = 0;
  std::vector<Connector> connectors_;
  std::unique_ptr<quarn::camera::CameraSession> session_;
  std::vector<std::shared_ptr<quarn::stream::LiveStream>> retired_streams_;
};
