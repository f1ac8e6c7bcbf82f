// Objects behind the ACS_Stream, ACS_StreamSource and ACS_Streamer handles.
// A stream belongs to its camera; its source is a view of it that streamers
// are built on; a streamer's base view leads to its renderer.
#pragma once

#include <memory>

#include "render/renderer_objects.h"
#include "stream/live_stream.h"

struct ACS_Stream_;

struct ACS_StreamSource_ {
  ACS_Stream_* stream = nullptr;
};

struct ACS_Stream_ {
  template <typename... Args>
  explicit ACS_Stream_(Args&&... args) : live(std::forward<Args>(args)...) {}

  quarn::stream::LiveStream live;
  ACS_StreamSource_ source{this};
};

struct ACS_Streamer_ {
  ACS_Renderer_* renderer = nullptr;
};
