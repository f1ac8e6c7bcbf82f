// Sequence recorder: frames into a .seq file, atomically at file level.
#include <filesystem>

#include "api/api_guard.h"
#include "api/file_codes.h"
#include "api/recorder_object.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

namespace {

// Shared way from a handle to its recorder for the calls that change it. The recorder member is
// dereferenced without a test, so a handle must carry a recorder from its construction on.
quarn::SequenceRecorder& recorder_of(ACS_ThermalSequenceRecorder* handle) {
  return *require(handle, "sequence recorder").recorder;
}

// Lets the getters take a const handle; the const result keeps them to the recorder's const
// methods.
const quarn::SequenceRecorder& recorder_of(const ACS_ThermalSequenceRecorder* handle) {
  return *require(handle, "sequence recorder").recorder;
}

}  // namespace

extern "C" {

// The recorder comes from the handle type's own initialisers; no path is needed until start.
ACS_API ACS_ThermalSequenceRecorder* ACS_ThermalSequenceRecorder_alloc(void) {
  return guarded<ACS_ThermalSequenceRecorder*>(nullptr, [] { return new ACS_ThermalSequenceRecorder_{}; });
}

ACS_API void ACS_ThermalSequenceRecorder_free(ACS_ThermalSequenceRecorder* recorder) {
  quarn::release(recorder);
}

// Returns nothing, as do the other control calls here, so a caller learns of a failure only from
// the last error.
ACS_API void ACS_ThermalSequenceRecorder_start(ACS_ThermalSequenceRecorder* recorder,
                                               const ACS_NativeChar* path) {
  guarded_void([&] {
    // The handle is resolved before the path is looked at, so with both of them bad the error is
    // about the handle.
    auto& target = recorder_of(recorder);
    // Null is tested before the first character is read; an empty path is refused here and never
    // reaches the recorder.
    if (path == nullptr || *path == '\0')
      throw EngineError(quarn::ErrorCode::invalid_argument, "path is empty");
    target.start(std::filesystem::path(path));
  });
}

// A caller that needs the finished file should check the last error after this call, as there is
// no result to show that stopping failed.
ACS_API void ACS_ThermalSequenceRecorder_stop(ACS_ThermalSequenceRecorder* recorder) {
  guarded_void([&] { recorder_of(recorder).stop(); });
}

ACS_API void ACS_ThermalSequenceRecorder_pause(ACS_ThermalSequenceRecorder* recorder) {
  guarded_void([&] { recorder_of(recorder).pause(); });
}

ACS_API void ACS_ThermalSequenceRecorder_resume(ACS_ThermalSequenceRecorder* recorder) {
  guarded_void([&] { recorder_of(recorder).resume(); });
}

ACS_API void ACS_ThermalSequenceRecorder_addImage(ACS_ThermalSequenceRecorder* recorder,
                                                  const ACS_ThermalImage* image) {
  guarded_void([&] {
    // Handle first, then image: this fixes which of two bad arguments is reported.
    auto& target = recorder_of(recorder);
    target.add_image(require(image, "image"));
  });
}

// A failed call gives 0 too, the same as a recorder that has counted no frames; this also holds
// for the lost frames and the elapsed time below.
ACS_API size_t ACS_ThermalSequenceRecorder_getFrameCounter(const ACS_ThermalSequenceRecorder* recorder) {
  return guarded<size_t>(0, [&] { return recorder_of(recorder).frame_count(); });
}

ACS_API size_t ACS_ThermalSequenceRecorder_getLostFramesCounter(const ACS_ThermalSequenceRecorder* recorder) {
  return guarded<size_t>(0, [&] { return recorder_of(recorder).lost_frames(); });
}

ACS_API size_t ACS_ThermalSequenceRecorder_elapsedMilliSeconds(const ACS_ThermalSequenceRecorder* recorder) {
  return guarded<size_t>(0, [&] { return recorder_of(recorder).elapsed_ms(); });
}

// The fallback is the stopped state, so a failed call reads as a recorder at rest. Code that waits
// for a recording to end should check the last error as well.
ACS_API int32_t ACS_ThermalSequenceRecorder_getState(const ACS_ThermalSequenceRecorder* recorder) {
  return guarded<int32_t>(ACS_RECORDER_STATE_STOPPED,
                          [&] { return quarn::to_interface_code(recorder_of(recorder).state()); });
}

ACS_API void ACS_ThermalSequenceRecorder_Settings_setEnableCompression(ACS_ThermalSequenceRecorder* recorder,
                                                                       bool enabled) {
  guarded_void([&] { recorder_of(recorder).set_compression(enabled); });
}

// Switches the interval on or off without giving its length; the length has its own call below,
// and neither call passes on the other's setting.
ACS_API void ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeEnabled(
    ACS_ThermalSequenceRecorder* recorder, bool enabled) {
  guarded_void([&] { recorder_of(recorder).set_interval_enabled(enabled); });
}

ACS_API void ACS_ThermalSequenceRecorder_Settings_setFrameIntervalTimeInMs(
    ACS_ThermalSequenceRecorder* recorder, size_t milliseconds) {
  guarded_void([&] { recorder_of(recorder).set_interval_ms(milliseconds); });
}

}  // extern "C"
