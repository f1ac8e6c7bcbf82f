// The engine's emulator: the emulated cameras of this process, offered on
// ACS_COMM_INTERFACE_EMULATOR. The first emulator scan starts the cameras the
// settings ask for (emulator/emulator_settings.h); they run until the process
// ends or a test closes them. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "camera/camera_identity.h"
#include "emulator/emulated_camera.h"

namespace quarn::emulator {

class Emulator {
 public:
  static Emulator& instance();

  // The running cameras (thermal devices), starting those of the settings
  // when nothing was started yet. Throws EngineError when they cannot start
  // (bad settings, a sequence that cannot be played, addresses not on lo).
  std::vector<camera::CameraIdentity> cameras();

  // Starts one more camera (a synthetic scene when `scene` is null) on the
  // lowest free addresses. Throws EngineError as above, or
  // ErrorCode::out_of_range when all addresses are taken.
  camera::CameraIdentity add_camera(std::unique_ptr<live::ThermalScene> scene = nullptr);
  // Shuts the camera with this thermal address down at once; false when no
  // such camera runs.
  bool close_camera(const std::string& address);
  // Shuts every camera down; the settings' cameras are not started again.
  void close_all();
  // Shuts every camera down; the next emulator scan starts the settings'
  // cameras anew (with the environment as it is then).
  void restart_from_settings();

  // The paired visual device of a running emulated thermal camera.
  std::optional<std::string> visual_address_of(const std::string& thermal_address);

  // Whether a running emulated device (thermal or visual) listens on `address`.
  bool serves(const std::string& address);

 private:
  Emulator() = default;
  void start_from_settings_locked();
  camera::CameraIdentity add_locked(std::unique_ptr<live::ThermalScene> scene);

  std::mutex mutex_;
  bool started_ = false;
  std::vector<std::unique_ptr<EmulatedCamera>> cameras_;
};

}  // namespace quarn::emulator
