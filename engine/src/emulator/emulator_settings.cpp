/*
 * Reads the emulator's settings from two environment variables, keeping the defaults for a
 * variable that is unset or empty and throwing on a camera count out of range.
 */
#include "emulator/emulator_settings.h"

#include <cstdlib>
#include <string>

#include "base/engine_error.h"
#include "emulator/emulator_addresses.h"

namespace quarn::emulator {

EmulatorSettings settings_from_environment() {
  EmulatorSettings settings;
  if (const char* sequence = std::getenv(kSequenceVariable); sequence != nullptr && *sequence != '\0') {
    settings.sequence = std::filesystem::path(sequence);
  }
  if (const char* count = std::getenv(kCameraCountVariable); count != nullptr && *count != '\0') {
    char* end = nullptr;
    const long value = std::strtol(count, &end, 10);
    const std::string stated = std::string(kCameraCountVariable) + " is '" + count + "'";
    // Text left after the digits is refused, so "4x" fails here although strtol reads 4 from it.
    if (*end != '\0' || value < 1) {
      throw EngineError(ErrorCode::invalid_argument,
                        stated + ", not a number of cameras from 1 to " + std::to_string(kMaxCameras));
    }
    // Tested while still a long: strtol returns LONG_MAX for a number too big, which must not
    // reach the cast to int.
    if (value > kMaxCameras) {
      throw EngineError(
          ErrorCode::invalid_argument,
          stated + ", but at most " + std::to_string(kMaxCameras) +
              " emulated cameras fit: each needs two loopback addresses, and the emulator has " +
              thermal_address(0) + " to " + visual_address(kMaxCameras - 1));
    }
    settings.cameras = static_cast<int>(value);
  }
  return settings;
}

}  // namespace quarn::emulator
