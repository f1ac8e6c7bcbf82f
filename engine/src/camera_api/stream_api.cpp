// Live streams of a connected camera.
#include "api/api_guard.h"
#include "api/error_codes.h"
#include "api/recorder_feed.h"
#include "atlas_c_sdk.h"
#include "camera_api/stream_objects.h"

using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

namespace {

// Drops const so that the const and non-const entry points can share one lookup. That is defined
// behaviour because make() creates the object as a non-const ACS_Stream_; the functions taking a
// const handle call only query methods through it.
quarn::stream::LiveStream& live(const ACS_Stream* stream) {
  return const_cast<ACS_Stream_&>(require(stream, "stream"));
}

}  // namespace

extern "C" {

// The source is a member of the stream and holds a pointer back to it, so it lives exactly as long
// as the stream object and is not freed on its own.
ACS_API ACS_StreamSource* ACS_Stream_getSource(ACS_Stream* stream) {
  return guarded<ACS_StreamSource*>(nullptr, [&] { return &require(stream, "stream").source; });
}

// Wraps the C function pointers in lambdas. They capture the context struct by value, because the
// parameter is gone when this function returns while the callbacks may run later.
ACS_API void ACS_Stream_start(ACS_Stream* stream, ACS_OnImageReceived onImage, ACS_OnError onError,
                              ACS_CallbackContext context) {
  guarded_void([&] {
    quarn::stream::StreamCallbacks callbacks;
    // A null onImage leaves on_image unset, so no wrapper exists that would call a null function
    // pointer. The same holds for onError and the deleter below.
    if (onImage != nullptr) callbacks.on_image = [onImage, context] { onImage(context.context); };
    if (onError != nullptr) {
      callbacks.on_error = [onError, context](quarn::ErrorCode code) {
        // Engine error codes are translated here, so the C callback receives only interface
        // errors.
        onError(quarn::to_interface_error(code), context.context);
      };
    }
    callbacks.owner = context.context;
    if (context.deleter != nullptr) callbacks.release = [context] { context.deleter(context.context); };
    live(stream).start(std::move(callbacks));
  });
}

ACS_API void ACS_Stream_stop(ACS_Stream* stream) {
  guarded_void([&] { live(stream).stop(); });
}

ACS_API bool ACS_Stream_isStreaming(const ACS_Stream* stream) {
  return guarded<bool>(false, [&] { return live(stream).streaming(); });
}

ACS_API bool ACS_Stream_isThermal(const ACS_Stream* stream) {
  return guarded<bool>(false, [&] { return live(stream).thermal(); });
}

ACS_API bool ACS_Stream_isDual(const ACS_Stream* stream) {
  return guarded<bool>(false, [&] { return live(stream).dual(); });
}

ACS_API double ACS_Stream_getFrameRate(const ACS_Stream* stream) {
  return guarded<double>(0.0, [&] { return live(stream).frame_rate(); });
}

ACS_API void ACS_Stream_setFrameRate(ACS_Stream* stream, double hz) {
  guarded_void([&] { live(stream).set_frame_rate(hz); });
}

ACS_API double ACS_Stream_getMinFrameRate(const ACS_Stream* stream) {
  return guarded<double>(0.0, [&] { return live(stream).min_frame_rate(); });
}

ACS_API double ACS_Stream_getMaxFrameRate(const ACS_Stream* stream) {
  return guarded<double>(0.0, [&] { return live(stream).max_frame_rate(); });
}

ACS_API void ACS_Stream_attachRecorder(ACS_Stream* stream, ACS_ThermalSequenceRecorder* recorder) {
  // The stream handle is checked before the recorder handle, since the object expression is
  // evaluated before the arguments.
  guarded_void(
      [&] { live(stream).attach_recorder(quarn::live_feed_of(require(recorder, "sequence recorder"))); });
}

ACS_API void ACS_Stream_detachRecorder(ACS_Stream* stream) {
  guarded_void([&] { live(stream).detach_recorder(); });
}

}  // extern "C"
