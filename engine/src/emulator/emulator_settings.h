// The emulator's settings, all from the environment, read in this one place:
//   QUARN_EMULATOR_SEQUENCE  a .seq/.csq recording (or any thermal file) that
//                            the emulated cameras replay, frames in order,
//                            looping, at its rate; unset = a built-in moving
//                            synthetic scene.
//   QUARN_EMULATOR_CAMERAS   how many emulated cameras an emulator scan
//                            offers (1 to 16, default 1).
#pragma once

#include <filesystem>
#include <optional>

namespace quarn::emulator {

inline constexpr const char* kSequenceVariable = "QUARN_EMULATOR_SEQUENCE";
inline constexpr const char* kCameraCountVariable = "QUARN_EMULATOR_CAMERAS";

struct EmulatorSettings {
  std::optional<std::filesystem::path> sequence;
  int cameras = 1;
};

// Throws EngineError(ErrorCode::invalid_argument) for a camera count that is not
// a number from 1 to 16.
EmulatorSettings settings_from_environment();

}  // namespace quarn::emulator
