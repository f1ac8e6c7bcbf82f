/*
 * Runs the connection states of a camera handle, with the blocking open moved to a connector
 * thread. connect starts a numbered attempt; its thread opens a CameraSession without holding
 * mutex_, then locks it and stores the session or the error if the attempt is still current.
 * disconnect raises the number and takes the session out. State::connected implies that session_
 * is set, which the query methods rely on.
 */
#include "camera_api/camera_object.h"

#include <algorithm>
#include <iterator>

#include "base/engine_error.h"

ACS_Camera_::~ACS_Camera_() {
  disconnect();
  // A connector locks mutex_ before it ends, so joining with the lock held would deadlock; the
  // list is swapped out first.
  std::vector<Connector> connectors;
  {
    std::lock_guard lock(mutex_);
    connectors.swap(connectors_);
  }
  for (auto& connector : connectors) connector.thread.join();
}

void ACS_Camera_::connect(const quarn::camera::CameraIdentity& identity,
                          quarn::camera::DisconnectCallback on_disconnected) {
  // Must come before the lock below, because disconnect takes the same non-recursive mutex.
  disconnect();
  std::vector<Connector> finished;
  std::lock_guard lock(mutex_);
  const auto ended = std::partition(connectors_.begin(), connectors_.end(),
                                    [](const Connector& connector) { return !*connector.done; });
  std::move(ended, connectors_.end(), std::back_inserter(finished));
  connectors_.erase(ended, connectors_.end());
  // Joining under mutex_ cannot deadlock here: done is set after the thread's last use of the
  // lock.
  for (auto& connector : finished) connector.thread.join();  // they have ended

  state_ = State::connecting;
  // On a new object disconnect makes attempt_ 1 and this makes it 2. A later disconnect makes it
  // 3, so the thread holding 2 no longer matches.
  const uint64_t attempt = ++attempt_;
  target_ = identity.address.empty() ? identity.device_id : identity.address;
  Connector& connector = connectors_.emplace_back();
  // identity is copied because the caller's reference may be gone by the time the thread runs.
  // done is shared because the Connector itself can move inside the vector.
  connector.thread = std::thread([this, attempt, identity, done = connector.done,
                                  on_disconnected = std::move(on_disconnected)]() mutable {
    std::unique_ptr<quarn::camera::CameraSession> opened;
    auto code = quarn::ErrorCode::none;
    std::string message;
    // An exception leaving a thread would terminate the process, so it is kept as code and message
    // for is_connected to throw.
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
    {
      std::lock_guard settled(mutex_);
      if (attempt == attempt_ && state_ == State::connecting) {
        if (opened) {
          session_ = std::move(opened);
          state_ = State::connected;
        } else {
          state_ = State::failed;
          failure_code_ = code;
          failure_message_ = message;
        }
      }
    }
    // Runs outside the lock, so closing a session does not hold up other calls; after an install,
    // opened is already empty.
    opened.reset();  // a cancelled attempt closes what it opened
    *done = true;
  });
}

void ACS_Camera_::disconnect() {
  std::unique_ptr<quarn::camera::CameraSession> session;
  {
    std::lock_guard lock(mutex_);
    state_ = State::idle;
    ++attempt_;  // a connect under way is cancelled
    session = std::move(session_);
  }
  if (!session) return;
  // Streams are taken out before the session is destroyed, then retired, so pointers already
  // handed to the caller stay valid.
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
      // A lost connection leaves state_ at connected, so this error repeats until disconnect or a
      // new connect.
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
  if (index >= streams.size()) {
    throw quarn::EngineError(quarn::ErrorCode::out_of_range,
                             "stream " + std::to_string(index) + " of " + std::to_string(streams.size()));
  }
  // Made by ACS_Stream_::make.
  return static_cast<ACS_Stream_*>(streams[index].get());
}
