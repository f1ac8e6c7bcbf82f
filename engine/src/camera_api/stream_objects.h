// The object behind an ACS_Stream handle: the live stream itself. The
// camera's connection makes it through make() and shares it with the
// camera's handle list (until the camera is freed) and with every streamer
// built on it. Its source (api/streamer_objects.h) is the view of it that the
// engine's streamers are built on.
#pragma once

#include <memory>

#include "api/streamer_objects.h"
#include "stream/live_stream.h"

struct ACS_Stream_ : quarn::stream::LiveStream {
  using LiveStream::LiveStream;

  static std::shared_ptr<quarn::stream::LiveStream> make(quarn::stream::StreamKind kind, ArvCamera* camera,
                                                         bool dual, quarn::CameraInfo description) {
    return std::make_shared<ACS_Stream_>(kind, camera, dual, std::move(description));
  }

  ACS_StreamSource_ source{this};
};
