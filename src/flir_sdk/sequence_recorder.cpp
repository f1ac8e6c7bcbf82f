/*
 * Forwards recording calls to the SDK's C recorder through sdk(), after _recorder() has checked
 * that the handle is still held. The constructor allocates the recorder, moves pass it on and
 * close() frees it. Starting, stopping and adding an image read the SDK's last error after the
 * call and throw on it; the other calls pass on what the SDK returns without that check.
 */
#include "flir_sdk/sequence_recorder.h"

#include <utility>

#include "flir_sdk/check_error.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/native_path.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {

// A null handle is the failure tested here, and nothing has to be released when it throws.
SequenceRecorder::SequenceRecorder() : _ptr(sdk().ACS_ThermalSequenceRecorder_alloc()) {
  if (_ptr == nullptr) throw FLIRSDKError("Failed to allocate SequenceRecorder");
}

SequenceRecorder::~SequenceRecorder() {
  close();
}

SequenceRecorder::SequenceRecorder(SequenceRecorder&& other) noexcept
    : _ptr(std::exchange(other._ptr, nullptr)) {}

SequenceRecorder& SequenceRecorder::operator=(SequenceRecorder&& other) noexcept {
  if (this != &other) {
    // The recorder held so far is freed before its handle is overwritten, or it would leak; the
    // test above keeps a self-move from freeing the one to keep.
    close();
    _ptr = std::exchange(other._ptr, nullptr);
  }
  return *this;
}

ACS_ThermalSequenceRecorder* SequenceRecorder::_recorder() const {
  if (_ptr == nullptr) throw FLIRSDKError("SequenceRecorder is closed");
  return _ptr;
}

void SequenceRecorder::start(const std::string& file_path) {
  // Taken before the path is converted, so a closed recorder is reported first.
  ACS_ThermalSequenceRecorder* recorder = _recorder();
  // Checked while the native string lives: freeing it resets the SDK's last error.
  const NativePath native(file_path);
  sdk().ACS_ThermalSequenceRecorder_start(recorder, native.get());
  _check_error("Recorder start " + file_path);
}

void SequenceRecorder::stop() {
  sdk().ACS_ThermalSequenceRecorder_stop(_recorder());
  _check_error("Recorder stop");
}

void SequenceRecorder::pause() {
  sdk().ACS_ThermalSequenceRecorder_pause(_recorder());
}

void SequenceRecorder::resume() {
  sdk().ACS_ThermalSequenceRecorder_resume(_recorder());
}

void SequenceRecorder::add_image(const ThermalImage& image) {
  ACS_ThermalSequenceRecorder* recorder = _recorder();
  // Stops a closed image from reaching the SDK as a null pointer. When both are closed, the
  // recorder's error is the one raised.
  if (image._ptr == nullptr) throw FLIRSDKError("Recorder addImage: the image is closed");
  sdk().ACS_ThermalSequenceRecorder_addImage(recorder, image._ptr);
  _check_error("Recorder addImage");
}

size_t SequenceRecorder::frame_count() const {
  return sdk().ACS_ThermalSequenceRecorder_getFrameCounter(_recorder());
}

size_t SequenceRecorder::lost_frames() const {
  return sdk().ACS_ThermalSequenceRecorder_getLostFramesCounter(_recorder());
}

size_t SequenceRecorder::elapsed_ms() const {
  return sdk().ACS_ThermalSequenceRecorder_elapsedMilliSeconds(_recorder());
}

int32_t SequenceRecorder::state() const {
  return sdk().ACS_ThermalSequenceRecorder_getState(_recorder());
}

void SequenceRecorder::set_compression(bool enabled) {
  sdk().ACS_ThermalSequenceRecorder_Settings_setEnableCompression(_recorder(), enabled);
}

void SequenceRecorder::set_frame_interval(bool enabled, size_t ms) {
  ACS_ThermalSequenceRecorder* recorder = _recorder();
  sdk().ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeEnabled(recorder, enabled);
  // For example, (true, 200) turns the interval on and sets 200 ms, (true, 0) only turns it on,
  // and (false, 200) turns it off and ignores the 200.
  if (enabled && ms > 0) sdk().ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeInMs(recorder, ms);
}

void SequenceRecorder::close() {
  if (_ptr == nullptr) return;
  try {
    // The exchange runs before the free call, so the handle is already null if that call throws
    // and it cannot be freed twice.
    sdk().ACS_ThermalSequenceRecorder_free(std::exchange(_ptr, nullptr));
  } catch (...) {
    // A stand-in of a function the library lacks throws; releasing must not.
  }
}

}  // namespace flir_sdk
