// Objects behind the ACS_StreamSource and ACS_Streamer handles. A stream's
// source is the view of a live stream (made by the camera module) that
// streamers are built on; a streamer's base view leads to its renderer.
#pragma once

#include "api/renderer_objects.h"
#include "live/frame_source.h"

struct ACS_StreamSource_ {
  quarn::live::FrameSource* stream = nullptr;
};

struct ACS_Streamer_ {
  ACS_Renderer_* renderer = nullptr;
};
