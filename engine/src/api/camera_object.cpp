/*
 * Opens a camera session on a background thread and publishes the outcome through `state_`, which
 * `mutex_` guards along with the session and the failure details. The query methods read that
 * state under the same lock. Slow work, such as opening the session or joining the thread, happens
 * with the lock released, so queries need not wait for it.
 */
#include "api/camera_object.h"

#include "base/engine_error.h"

ACS_Camera_::~ACS_Camera_() {
  disconnect();
}

void ACS_Camera_::connect(const quarn::camera::CameraIdentity& identity,
                          quarn::camera::DisconnectCallback on_disconnected) {
  // Must precede the lock, since disconnect() takes the same non-recursive mutex. It also joins an
  // earlier connector; assigning over a joinable std::thread would terminate the process.
  disconnect();
  std::lock_guard lock(mutex_);
  state_ = State::connecting;
  target_ = identity.address.empty() ? identity.device_id : identity.address;
  connector_ = std::thread([this, identity, on_disconnected = std::move(on_disconnected)]() mutable {
    std::unique_ptr<quarn::camera::CameraSession> opened;
    auto code = quarn::ErrorCode::none;
    std::string message;
    try {
      opened = std::make_unique<quarn::camera::CameraSession>(identity, &ACS_Stream_::make);
      opened->watch(std::move(on_disconnected));
    } catch (const quarn::EngineError& e) {
      code = e.code();
      message = e.what();
    } catch (const std::exception& e) {
      code = quarn::ErrorCode::internal;
      message = e.what();
    }
    std::lock_guard done(mutex_);
    if (state_ != State::connecting) return;  // disconnected meanwhile; `opened` closes
    if (opened) {
      session_ = std::move(opened);
      state_ = State::connected;
    } else {
      state_ = State::failed;
      failure_code_ = code;
      failure_message_ = message;
    }
  });
}

void ACS_Camera_::disconnect() {
  std::thread connector;
  {
    std::lock_guard lock(mutex_);
    // Leaving `connecting` makes a connector that is still opening discard its result.
    state_ = State::idle;
    connector = std::move(connector_);
  }
  // Joined without the lock, because the connector needs `mutex_` to finish; holding it here would
  // deadlock.
  if (connector.joinable()) connector.join();
  std::unique_ptr<quarn::camera::CameraSession> session;
  {
    std::lock_guard lock(mutex_);
    session = std::move(session_);
  }
  if (!session) return;
  // Taken out before the session is destroyed, so that stream pointers already handed out stay
  // valid in `retired_streams_`.
  auto streams = session->take_streams();
  session.reset();
  std::lock_guard lock(mutex_);
  for (auto& stream : streams) retired_streams_.push_back(std::move(stream));
}

bool ACS_Camera_::is_connected() {
  std::lock_guard lock(mutex_);
  switch (state_) {
    case State::idle:
      return false;
    case State::connecting:
      throw quarn::EngineError(quarn::ErrorCode::wrong_state, "still connecting to " + target_);
    case State::failed:
      throw quarn::EngineError(failure_code_, failure_message_);
    case State::connected:
      // A lost connection leaves `state_` at connected, so stream_count() and stream() still use
      // the session until disconnect().
      if (session_->lost())
        throw quarn::EngineError(quarn::ErrorCode::connection_lost,
                                 "the connection to " + target_ + " is lost");
      return true;
  }
  return false;
}

size_t ACS_Camera_::stream_count() {
  std::lock_guard lock(mutex_);
  return state_ == State::connected ? session_->streams().size() : 0;
}

ACS_Stream_* ACS_Camera_::stream(size_t index) {
  std::lock_guard lock(mutex_);
  if (state_ != State::connected)
    throw quarn::EngineError(quarn::ErrorCode::wrong_state, "the camera is not connected");
  auto& streams = session_->streams();
  // With two streams, index 1 is the last valid one and index 2 throws "stream 2 of 2".
  if (index >= streams.size()) {
    throw quarn::EngineError(quarn::ErrorCode::out_of_range,
                             "stream " + std::to_string(index) + " of " + std::to_string(streams.size()));
  }
  // Made by ACS_Stream_::make.
  return static_cast<ACS_Stream_*>(streams[index].get());
}
