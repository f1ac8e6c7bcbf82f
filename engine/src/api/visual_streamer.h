// The object behind ACS_VisualStreamer: keeps the latest frame of a visual
// stream (RGB) and hands it out as the renderer's picture on update.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "api/streamer_objects.h"
#include "live/frame_sink.h"
#include "live/frame_source.h"

struct ACS_VisualStreamer_ final : ACS_Renderer_, quarn::live::FrameSink {
  explicit ACS_VisualStreamer_(ACS_StreamSource_& source);
  ~ACS_VisualStreamer_() override;

  void thermal_frame(const quarn::live::LiveFrame&) override {}
  void visual_frame(std::span<const uint8_t> rgb, int width, int height) override;

  ACS_Streamer_ streamer{this};

 protected:
  void render_rgba(quarn::render::RgbaImage& out) override;

 private:
  std::shared_ptr<quarn::live::FrameSource> stream_;  // outlives this streamer
  std::mutex mutex_;
  std::vector<uint8_t> rgb_;
  int width_ = 0;
  int height_ = 0;
};
