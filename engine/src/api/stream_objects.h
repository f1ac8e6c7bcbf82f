// Objects behind the ACS_Stream, ACS_StreamSource and ACS_Streamer handles.
// A stream belongs to its camera; its source is a view of it that streamers
// are built on; a streamer's base view leads to its renderer.
#pragma once

#include <memory>

#include "api/renderer_objects.h"
#include "stream/live_stream.h"

struct ACS_Stream_;

struct ACS_StreamSource_ {
  ACS_Stream_* stream = nullptr;
};

// A stream is the live stream itself; the camera's connection makes it
// through make() and owns it while connected.
struct ACS_Stream_ : quarn::stream::LiveStream {
  using LiveStream::LiveStream;

  static std::unique_ptr<quarn::stream::LiveStream> make(quarn::stream::StreamKind kind, ArvCamera* camera,
                                                         bool dual, quarn::CameraInfo description) {
    return std::make_unique<ACS_Stream_>(kind, camera, dual, std::move(description));
  }

  ACS_StreamSource_ source{this};
};

struct ACS_Streamer_ {
  ACS_Renderer_* renderer = nullptr;
};
