// The scenes the emulator plays: a synthetic one and a recording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "live/thermal_scene.h"
#include "sequence/sequence_player.h"

namespace quarn::live {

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

}  // namespace quarn::live
