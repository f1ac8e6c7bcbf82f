/*
 * Keeps one pointer to whatever image is shown, owned either by the still or by the player's
 * current frame, so callers need not know which. Opening anything resets first, and the pointer is
 * cleared before its owner goes, so it never dangles.
 */
#include "shown_image.h"

#include "flir_sdk/errors.h"

namespace quarn::viewer {

void ShownImage::open_sequence(const std::string& path) {
  reset();
  _player.emplace(path);
  try {
    _frame = _player->get_frame(0);
    _shown = _frame.get();
    _frame_index = 0;
  } catch (...) {
    reset();
    throw;
  }
}

size_t ShownImage::frames_indexed(bool* complete) const {
  *complete = true;
  if (!_player) return _still ? 1 : 0;
  return _player->frames_indexed(complete);
}

double ShownImage::playback_rate() const {
  bool complete = false;
  // The frame count is asked only to learn whether the index is complete.
  if (!_player || _player->frames_indexed(&complete) == 0 || !complete) return 0.0;
  return _player->playback_rate();
}

std::vector<std::string> ShownImage::index_warnings() const {
  bool complete = false;
  if (!_player || _player->frames_indexed(&complete) == 0 || !complete) return {};
  return _player->warnings();
}

void ShownImage::select_frame(size_t index) {
  if (!_player) return;
  // The player closes the frame it handed out before; nothing may point at it.
  _shown = nullptr;
  _frame.reset();
  try {
    _frame = _player->get_frame(index);
    _shown = _frame.get();
    _frame_index = index;
  } catch (const flir_sdk::FLIRSDKError&) {
    // The index changes only on success, so it still names the frame shown before. If that one
    // fails too, everything is closed. The final throw passes on the first error, not the second.
    try {
      _frame = _player->get_frame(_frame_index);
      _shown = _frame.get();
    } catch (const flir_sdk::FLIRSDKError&) {
      reset();
    }
    throw;
  }
}

void ShownImage::reset() {
  _shown = nullptr;
  _frame.reset();
  _frame_index = 0;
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

}  // namespace quarn::viewer
