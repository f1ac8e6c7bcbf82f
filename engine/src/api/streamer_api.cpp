// Thermal and visual streamers: the latest frame of a stream as a picture.
#include "api/api_guard.h"
#include "api/thermal_streamer.h"
#include "api/visual_streamer.h"
#include "atlas_c_sdk.h"

using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

extern "C" {

// The new streamer adds itself to the stream in its constructor, which throws for a stream that is
// not thermal; the caller then gets nullptr.
ACS_API ACS_ThermalStreamer* ACS_ThermalStreamer_alloc_cpu(ACS_StreamSource* source) {
  return guarded<ACS_ThermalStreamer*>(
      nullptr, [&] { return new ACS_ThermalStreamer_(require(source, "stream source")); });
}

ACS_API void ACS_ThermalStreamer_free(ACS_ThermalStreamer* streamer) {
  quarn::release(streamer);
}

// A conversion to the base type of the same object: the result ends with the streamer and must not
// be freed by itself.
ACS_API ACS_Colorizer* ACS_ThermalStreamer_asColorizer(ACS_ThermalStreamer* streamer) {
  return guarded<ACS_Colorizer*>(nullptr, [&] { return &require(streamer, "thermal streamer"); });
}

// Points at a member inside the streamer, so it too is valid only until the streamer is freed.
ACS_API ACS_Streamer* ACS_ThermalStreamer_asStreamer(ACS_ThermalStreamer* streamer) {
  return guarded<ACS_Streamer*>(nullptr, [&] { return &require(streamer, "thermal streamer").streamer; });
}

ACS_API void ACS_ThermalStreamer_withThermalImage(ACS_ThermalStreamer* streamer,
                                                  ACS_WithThermalImageFunc func, void* context) {
  guarded_void([&] {
    auto& target = require(streamer, "thermal streamer");
    // Checked before with_image, so a missing function neither takes the lock nor uses up the
    // fresh frame.
    if (func == nullptr) throw quarn::EngineError(quarn::ErrorCode::invalid_argument, "the function is NULL");
    // func runs on the calling thread while the image lock is held. It must not render this same
    // streamer or call this function on it again, because std::mutex cannot be locked twice by one
    // thread.
    target.with_image([&](ACS_ThermalImage_& image) { func(&image, context); });
  });
}

ACS_API ACS_VisualStreamer* ACS_VisualStreamer_alloc(ACS_StreamSource* source) {
  return guarded<ACS_VisualStreamer*>(
      nullptr, [&] { return new ACS_VisualStreamer_(require(source, "stream source")); });
}

ACS_API void ACS_VisualStreamer_free(ACS_VisualStreamer* streamer) {
  quarn::release(streamer);
}

ACS_API ACS_Streamer* ACS_VisualStreamer_asStreamer(ACS_VisualStreamer* streamer) {
  return guarded<ACS_Streamer*>(nullptr, [&] { return &require(streamer, "visual streamer").streamer; });
}

// Works for both kinds of streamer, as each sets this pointer to itself when it is built.
ACS_API ACS_Renderer* ACS_Streamer_asRenderer(ACS_Streamer* streamer) {
  return guarded<ACS_Renderer*>(nullptr, [&] { return require(streamer, "streamer").renderer; });
}

}  // extern "C"
