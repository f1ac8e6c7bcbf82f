// What an emulated thermal camera sees: raw 16-bit counts frame after frame,
// with the camera constants and measuring conditions that turn them into
// temperatures. `fill` runs on the emulated device's own thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "radiometry/calibration.h"
#include "radiometry/object_parameters.h"
#include "sequence/sequence_player.h"

namespace quarn::emulator {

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

// A warm spot circling over a gently sloped background, 640 x 480 at 30 Hz,
// with the engine's default camera constants.
class SyntheticScene final : public ThermalScene {
 public:
  SyntheticScene(int width = 640, int height = 480, double frame_rate = 30.0);
  void fill(uint64_t frame, std::span<uint16_t> counts) override;

 private:
  std::vector<uint16_t> background_;  // one count per column
  uint16_t spot_count_ = 0;
};

// The frames of a recording, in order and looping; constants, conditions and
// rate from the recording. Throws EngineError when the file cannot be played.
// Recordings up to kPreloadBytes of counts are decoded once, up front, so that
// compressed frames keep the rate; longer ones are decoded frame by frame.
class SequenceScene final : public ThermalScene {
 public:
  static constexpr size_t kPreloadBytes = size_t{256} << 20;

  explicit SequenceScene(const std::filesystem::path& path);
  void fill(uint64_t frame, std::span<uint16_t> counts) override;
  size_t frame_count() const noexcept { return player_.frame_count(); }

 private:
  void fill_from_player(size_t index, std::span<uint16_t> counts);

  SequencePlayer player_;
  std::vector<std::vector<uint16_t>> preloaded_;  // empty: decode on demand
};

std::unique_ptr<ThermalScene> make_scene(const std::filesystem::path* sequence);

}  // namespace quarn::emulator
