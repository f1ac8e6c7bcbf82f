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
// through make() and shares it with the camera's handle list (until the
// camera is freed) and with every streamer built on it.
struct ACS_Stream_ : quarn::stream::LiveStream {
  using LiveStream::LiveStream;

  static std::shared_ptr<quarn::stream::LiveStream> make(quarn::stream::StreamKind kind, ArvCamera* camera,
                                                         bool dual, quarn::CameraInfo description) {
    return std::make_shared<ACS_Stream_>(kind, camera, dual, std::move(description));
  }

  // A share of this stream, for the streamers built on it.
  std::shared_ptr<ACS_Stream_> share() { return std::static_pointer_cast<ACS_Stream_>(shared_from_this()); }

  ACS_StreamSource_ source{this};
};

struct ACS_Streamer_ {
  ACS_Renderer_* renderer = nullptr;
};
