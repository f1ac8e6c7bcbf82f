// What an emulated thermal camera sees: raw 16-bit counts frame after frame,
// with the camera constants and measuring conditions that turn them into
// temperatures. `fill` runs on the emulated device's own thread only. The
// scenes themselves (live/scenes.h) need the engine's radiometry and its
// player, so the engine makes them; the emulator in the camera module sees
// only this interface.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "radiometry/calibration.h"
#include "radiometry/object_parameters.h"

namespace quarn::live {

struct SceneFormat {
  int width = 0;
  int height = 0;
  double frame_rate = 30.0;
  Calibration calibration;
  ObjectParameters parameters;
};

class ThermalScene {
 public:
  virtual ~ThermalScene() = default;
  const SceneFormat& format() const noexcept { return format_; }
  // Writes frame number `frame` (counted from 0, never wrapping) into `counts`
  // (width x height values, row-major).
  virtual void fill(uint64_t frame, std::span<uint16_t> counts) = 0;

 protected:
  SceneFormat format_;
};

// The scene of a recording (live/scenes.h: SequenceScene), or the synthetic
// one when `sequence` is null. Throws EngineError when the recording cannot
// be played.
std::unique_ptr<ThermalScene> make_scene(const std::filesystem::path* sequence);

}  // namespace quarn::live
