#pragma once
// What ThermalStream and VisualStream share: the callbacks a started stream
// calls, starting it, the renderer set to RGBA output, and fetching the
// latest picture.
#include <atlas_c_sdk.h>

#include <functional>
#include <optional>
#include <string_view>

#include "flir_sdk/rgba_image.h"

namespace flir_sdk {

using OnStreamFrame = std::function<void()>;
using OnStreamError = std::function<void(ACS_Error error)>;

// The caller's frame and error functions and the context record the SDK got
// with them. The record points at this object: a C function pointer carries
// no state, so the trampolines find the caller's functions through it. It
// must stay at one address for as long as the SDK may call back.
struct StreamCallbacks {
  OnStreamFrame frame;
  OnStreamError error;
  ACS_CallbackContext context{nullptr, nullptr};
};

// The stream's source; FLIRSDKError "Stream_getSource returned NULL".
ACS_StreamSource* stream_source(ACS_Stream* stream);

// The streamer's renderer with RGBA output; FLIRSDKError
// "Streamer_asRenderer returned NULL".
ACS_Renderer* rgba_renderer(ACS_Streamer* streamer);

// Stores the caller's functions in `callbacks` (a function not given is one
// that does nothing, so the SDK always gets both callbacks), starts the
// stream with them and raises FLIRSDKError "{check_context}: ..." when the
// SDK reports an error.
void start_stream(ACS_Stream* stream, StreamCallbacks& callbacks, OnStreamFrame on_frame,
                  OnStreamError on_error, std::string_view check_context);

// Updates the renderer and copies its picture out (stride x height bytes);
// none without a renderer or a picture, or for a picture whose sizes do not
// add up.
std::optional<RgbaImage> fetch_latest_picture(ACS_Renderer* renderer);

}  // namespace flir_sdk
