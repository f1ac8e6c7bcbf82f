/*
 * Switches the session between frames and keeps one shared copy of the image's state and
 * temperatures per revision. Opening and resetting clear the old image first; selecting a frame
 * swaps only the frame and keeps the player. Each of these moves the revision on, which makes the
 * cached copies stale without touching those already handed out.
 */
#include "flir_sdk/image_session.h"

#include "flir_sdk/errors.h"

namespace flir_sdk {

void ImageSession::open_sequence(const std::string& path) {
  reset();
  _player.emplace(path);
  try {
    _frame = _player->get_frame(0);
    _shown = _frame.get();
    _frame_index = 0;
    _path = path;
  } catch (...) {
    // Without this a failed first frame would leave a player open with nothing shown.
    reset();
    throw;
  }
}

size_t ImageSession::frames_indexed(bool* complete) const {
  *complete = true;
  if (!_player) return _still ? 1 : 0;
  return _player->frames_indexed(complete);
}

double ImageSession::playback_rate() const {
  bool complete = false;
  if (!_player || _player->frames_indexed(&complete) == 0 || !complete) return 0.0;
  return _player->playback_rate();
}

std::vector<std::string> ImageSession::index_warnings() const {
  bool complete = false;
  if (!_player || _player->frames_indexed(&complete) == 0 || !complete) return {};
  return _player->warnings();
}

void ImageSession::select_frame(size_t index) {
  if (!_player) return;
  // Advances on leaving the function, so also when the error is rethrown.
  const RevisionAdvance advance(_revision);
  // The player closes the frame it handed out before; nothing may point at it.
  _shown = nullptr;
  _frame.reset();
  try {
    _frame = _player->get_frame(index);
    _shown = _frame.get();
    _frame_index = index;
  } catch (const FLIRSDKError&) {
    try {
      // _frame_index changes only after a successful fetch, so it still names the previous frame
      // here.
      _frame = _player->get_frame(_frame_index);
      _shown = _frame.get();
    } catch (const FLIRSDKError&) {
      reset();
    }
    throw;
  }
}

void ImageSession::reset() {
  ++_revision;
  _modified = false;
  _shown = nullptr;
  // The frame is let go before its player is closed below.
  _frame.reset();
  _frame_index = 0;
  _path.clear();
  _state = {};
  _temperatures = {};
  if (_player) {
    try {
      _player->close();
    } catch (...) {
      // Closing must not stop the next open.
    }
    _player.reset();
  }
  _still.reset();
}

std::shared_ptr<const ImageState> ImageSession::state() {
  if (!_state.value || _state.revision != _revision) {
    // A still's own path comes first; _path is set only for recordings.
    const std::string& file = _still && _still->file_path() ? *_still->file_path() : _path;
    _state = {std::make_shared<const ImageState>(read_image_state(file, *_shown)), _revision};
  }
  return _state.value;
}

std::shared_ptr<const TemperatureMatrix> ImageSession::temperatures() {
  if (!_temperatures.value || _temperatures.revision != _revision)
    _temperatures = {std::make_shared<const TemperatureMatrix>(_shown->get_temperature_matrix()), _revision};
  return _temperatures.value;
}

}  // namespace flir_sdk
