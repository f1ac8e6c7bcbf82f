/*
 * Forwards playback calls to the SDK's C player through sdk(). Operations on the player get its
 * handle from _player(), which throws once the player is closed. Calls that fetch a frame or move
 * the selection then close the frame handed out before, ahead of the SDK call. Fetched images go
 * through _hand_out, which turns errors and null results into FLIRSDKError and remembers the new
 * frame so that the next such call, or close(), can end it.
 */
#include "flir_sdk/sequence_player.h"

#include <utility>

#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/native_path.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

namespace {

// A path as a quoted literal: single quotes unless the text holds one and no
// double quote; backslashes and the chosen quote escaped.
std::string quoted(const std::string& text) {
  // For example, it's becomes "it's" in double quotes, while a text holding both kinds, a'b"c,
  // becomes 'a\'b"c'.
  const bool single = text.find('\'') == std::string::npos || text.find('"') != std::string::npos;
  const char quote = single ? '\'' : '"';
  std::string out(1, quote);
  for (char c : text) {
    if (c == '\\' || c == quote) out += '\\';
    out += c;
  }
  return out + quote;
}

}  // namespace

SequencePlayer::SequencePlayer(const std::string& file_path) : _file_path(file_path) {
  // Checked while the native string lives: freeing it resets the SDK's last error.
  const NativePath native(file_path);
  ACS_ThermalSequencePlayer* player = sdk().ACS_ThermalSequencePlayer_alloc(native.get());
  try {
    _check_error("Opening sequence " + file_path);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, and _ptr is not set yet,
    // so a player returned along with an error must be freed here.
    if (player != nullptr) sdk().ACS_ThermalSequencePlayer_free(player);
    throw;
  }
  // Reached only when no error was reported; the check above comes first so that the SDK's own
  // message wins over this general one.
  if (player == nullptr) throw FLIRSDKError("Failed to open sequence file: " + file_path);
  _ptr = player;
}

SequencePlayer::~SequencePlayer() {
  close();
}

// The source is left with a null handle and no current frame, so its destructor neither frees the
// player nor closes the frame that moved.
SequencePlayer::SequencePlayer(SequencePlayer&& other) noexcept
    : _ptr(std::exchange(other._ptr, nullptr)),
      _file_path(std::move(other._file_path)),
      _current_frame(std::move(other._current_frame)) {}

SequencePlayer& SequencePlayer::operator=(SequencePlayer&& other) noexcept {
  // Without this test a self-move would close the very player it is meant to keep.
  if (this != &other) {
    close();
    _ptr = std::exchange(other._ptr, nullptr);
    _file_path = std::move(other._file_path);
    _current_frame = std::move(other._current_frame);
  }
  return *this;
}

ACS_ThermalSequencePlayer* SequencePlayer::_player() const {
  if (_ptr == nullptr) throw FLIRSDKError("SequencePlayer is closed");
  return _ptr;
}

// Closes the image object itself, not just this reference to it: callers may still hold the
// shared_ptr, and their copies then see a closed image.
void SequencePlayer::_release_current_frame() noexcept {
  if (_current_frame) {
    _current_frame->close();
    _current_frame.reset();
  }
}

std::shared_ptr<BorrowedThermalImage> SequencePlayer::_hand_out(ACS_ThermalImage* image,
                                                                const std::string& context) {
  // Callers have already released the previous frame, so when either check throws, _current_frame
  // stays empty.
  _check_error(context);
  if (image == nullptr) throw FLIRSDKError(context + " returned NULL");
  _current_frame = std::make_shared<BorrowedThermalImage>(image);
  return _current_frame;
}

size_t SequencePlayer::frame_count() const {
  return sdk().ACS_ThermalSequencePlayer_frameCount(_player());
}

size_t SequencePlayer::frames_indexed(bool* complete) const {
  return sdk().ACS_ThermalSequencePlayer_framesIndexed(_player(), complete);
}

size_t SequencePlayer::damaged_frame_count() const {
  return sdk().ACS_ThermalSequencePlayer_damagedFrameCount(_player());
}

std::vector<std::string> SequencePlayer::warnings() const {
  ACS_String* text = sdk().ACS_ThermalSequencePlayer_getWarnings(_player());
  // Checked before the text is split, so a failure throws instead of passing for a list of
  // warnings.
  _check_error("getWarnings");
  return take_sdk_lines(text);
}

std::shared_ptr<BorrowedThermalImage> SequencePlayer::get_frame(size_t index) {
  ACS_ThermalSequencePlayer* player = _player();
  _release_current_frame();
  ACS_ThermalImage* image = sdk().ACS_ThermalSequencePlayer_getFrame(player, index);
  return _hand_out(image, "getFrame(" + std::to_string(index) + ")");
}

std::shared_ptr<BorrowedThermalImage> SequencePlayer::get_current_frame() {
  ACS_ThermalSequencePlayer* player = _player();
  _release_current_frame();
  ACS_ThermalImage* image = sdk().ACS_ThermalSequencePlayer_getCurrentFrame(player);
  return _hand_out(image, "getCurrentFrame");
}

void SequencePlayer::first() {
  ACS_ThermalSequencePlayer* player = _player();
  _release_current_frame();
  sdk().ACS_ThermalSequencePlayer_first(player);
}

void SequencePlayer::last() {
  ACS_ThermalSequencePlayer* player = _player();
  _release_current_frame();
  sdk().ACS_ThermalSequencePlayer_last(player);
}

bool SequencePlayer::next() {
  ACS_ThermalSequencePlayer* player = _player();
  // The frame is closed before the outcome is known, so it is gone even when this returns false.
  _release_current_frame();
  return sdk().ACS_ThermalSequencePlayer_next(player);
}

bool SequencePlayer::previous() {
  ACS_ThermalSequencePlayer* player = _player();
  _release_current_frame();
  return sdk().ACS_ThermalSequencePlayer_previous(player);
}

size_t SequencePlayer::selected_index() const {
  return sdk().ACS_ThermalSequencePlayer_getSelectedIndex(_player());
}

void SequencePlayer::set_selected_index(size_t index) {
  ACS_ThermalSequencePlayer* player = _player();
  // A rejected index also costs the caller the current frame, since the error is read only after
  // the release.
  _release_current_frame();
  sdk().ACS_ThermalSequencePlayer_setSelectedIndex(player, index);
  _check_error("setSelectedIndex(" + std::to_string(index) + ")");
}

double SequencePlayer::playback_rate() const {
  return sdk().ACS_ThermalSequencePlayer_getPlaybackRate(_player());
}

void SequencePlayer::set_playback_rate(double fps) {
  sdk().ACS_ThermalSequencePlayer_setPlaybackRate(_player(), fps);
}

void SequencePlayer::close() {
  // The frame goes first because its image is borrowed from the player freed below.
  _release_current_frame();
  if (_ptr == nullptr) return;
  try {
    // The handle is cleared before the free function is entered, so a throw from it still leaves
    // the player closed and a second close() does nothing.
    sdk().ACS_ThermalSequencePlayer_free(std::exchange(_ptr, nullptr));
  } catch (...) {
    // A stand-in of a function the library lacks throws; releasing must not.
  }
}

std::string to_string(const SequencePlayer& player) {
  // Tested first because frame_count() throws on a closed player.
  if (!player.is_open()) return "SequencePlayer(closed)";
  return "SequencePlayer(" + quoted(player.file_path()) + ", frames=" + std::to_string(player.frame_count()) +
         ")";
}

}  // namespace flir_sdk
