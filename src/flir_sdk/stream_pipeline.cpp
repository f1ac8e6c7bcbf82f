/*
 * Connects the SDK's C stream callbacks to the caller's std::function objects and copies rendered
 * pictures out of SDK memory. start_stream stores the functions in a StreamCallbacks record and
 * gives the SDK its address, which the trampolines cast back to find them. Pictures are not
 * delivered with the frame callback: fetch_latest_picture pulls them from a renderer that
 * rgba_renderer has set up.
 */
#include "flir_sdk/stream_pipeline.h"

#include <cstdint>
#include <utility>

#include "flir_sdk/caller_callback.h"
#include "flir_sdk/check_error.h"
#include "flir_sdk/enums.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {
namespace {

void frame_trampoline(void* record) {
  auto* callbacks = static_cast<StreamCallbacks*>(record);
  // The test skips an empty function, since calling an empty std::function throws.
  if (callbacks->frame) run_caller_callback("stream frame", [&] { callbacks->frame(); });
}

void error_trampoline(ACS_Error error, void* record) {
  auto* callbacks = static_cast<StreamCallbacks*>(record);
  if (callbacks->error) run_caller_callback("stream error", [&] { callbacks->error(error); });
}

}  // namespace

ACS_StreamSource* stream_source(ACS_Stream* stream) {
  ACS_StreamSource* source = sdk().ACS_Stream_getSource(stream);
  if (source == nullptr) throw FLIRSDKError("Stream_getSource returned NULL");
  return source;
}

ACS_Renderer* rgba_renderer(ACS_Streamer* streamer) {
  ACS_Renderer* renderer = sdk().ACS_Streamer_asRenderer(streamer);
  if (renderer == nullptr) throw FLIRSDKError("Streamer_asRenderer returned NULL");
  sdk().ACS_Renderer_setOutputColorSpace(renderer, code_of(ColorSpaceType::RGBA));
  return renderer;
}

void start_stream(ACS_Stream* stream, StreamCallbacks& callbacks, OnStreamFrame on_frame,
                  OnStreamError on_error, std::string_view check_context) {
  // Both functions and the context must be in place before the start call, because callbacks may
  // arrive as soon as it is made.
  callbacks.frame = std::move(on_frame);
  callbacks.error = std::move(on_error);
  callbacks.context = ACS_CallbackContext{&callbacks, nullptr};
  sdk().ACS_Stream_start(stream, frame_trampoline, error_trampoline, callbacks.context);
  _check_error(check_context);
}

std::optional<RgbaImage> fetch_latest_picture(ACS_Renderer* renderer) {
  if (renderer == nullptr) return std::nullopt;
  sdk().ACS_Renderer_update(renderer);
  const ACS_ImageBuffer* buffer = sdk().ACS_Renderer_getImage(renderer);
  if (buffer == nullptr) return std::nullopt;
  RgbaImage picture;
  picture.width = sdk().ACS_ImageBuffer_getWidth(buffer);
  picture.height = sdk().ACS_ImageBuffer_getHeight(buffer);
  picture.stride = sdk().ACS_ImageBuffer_getStride(buffer);
  const uint8_t* data = sdk().ACS_ImageBuffer_getData(buffer);
  // A row needs four bytes per pixel, so a width of 640 needs a stride of at least 2560; a larger
  // stride is accepted and its padding copied too. The 64-bit arithmetic keeps width * 4 from
  // overflowing, and a negative stride fails the same test.
  if (picture.width < 0 || picture.height < 0 || int64_t{picture.stride} < int64_t{picture.width} * 4)
    return std::nullopt;
  const size_t size = static_cast<size_t>(picture.stride) * static_cast<size_t>(picture.height);
  // Missing data matters only when there are bytes to copy: a picture of zero size is returned
  // with no bytes, not as nullopt.
  if (size > 0 && data == nullptr) return std::nullopt;
  if (size > 0) picture.bytes.assign(data, data + size);
  return picture;
}

}  // namespace flir_sdk
