/*
 * Holds the process's emulated cameras in one list behind one mutex. The first cameras() call
 * starts those the settings ask for, unless a camera was added or all were closed before; started_
 * records this, since an empty list alone cannot tell the cases apart. Functions ending in _locked
 * need the mutex held by their caller. Closing moves cameras out of the list under the lock and
 * destroys them after it is released.
 */
#include "emulator/emulator.h"

#include <algorithm>

#include "base/engine_error.h"
#include "emulator/emulator_addresses.h"
#include "emulator/emulator_settings.h"

namespace quarn::emulator {

Emulator& Emulator::instance() {
  static Emulator emulator;
  return emulator;
}

std::vector<camera::CameraIdentity> Emulator::cameras() {
  std::lock_guard lock(mutex_);
  if (!started_) start_from_settings_locked();
  std::vector<camera::CameraIdentity> identities;
  for (const auto& running : cameras_) identities.push_back(running->identity());
  return identities;
}

camera::CameraIdentity Emulator::add_camera(std::unique_ptr<live::ThermalScene> scene) {
  std::lock_guard lock(mutex_);
  // Set before adding, so that a later scan does not start the settings' cameras beside this one.
  started_ = true;
  return add_locked(std::move(scene));
}

bool Emulator::close_camera(const std::string& address) {
  std::unique_ptr<EmulatedCamera> closing;
  {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(cameras_.begin(), cameras_.end(),
                              [&](const auto& running) { return running->identity().address == address; });
    if (found == cameras_.end()) return false;
    closing = std::move(*found);
    cameras_.erase(found);
  }
  return true;  // `closing` joins the device threads outside the lock
}

void Emulator::close_all() {
  std::vector<std::unique_ptr<EmulatedCamera>> closing;
  {
    std::lock_guard lock(mutex_);
    // Set even when nothing ran yet, so that the next cameras() call returns an empty list.
    started_ = true;
    closing.swap(cameras_);
  }
}

void Emulator::restart_from_settings() {
  std::vector<std::unique_ptr<EmulatedCamera>> closing;
  {
    std::lock_guard lock(mutex_);
    started_ = false;
    closing.swap(cameras_);
  }
}

std::optional<std::string> Emulator::visual_address_of(const std::string& thermal_address) {
  std::lock_guard lock(mutex_);
  for (const auto& running : cameras_) {
    if (running->identity().address == thermal_address) return running->visual_address();
  }
  return std::nullopt;
}

bool Emulator::serves(const std::string& address) {
  std::lock_guard lock(mutex_);
  return std::any_of(cameras_.begin(), cameras_.end(), [&](const auto& running) {
    return running->identity().address == address || running->visual_address() == address;
  });
}

void Emulator::start_from_settings_locked() {
  const auto settings = settings_from_environment();
  for (int i = 0; i < settings.cameras; ++i) {
    add_locked(live::make_scene(settings.sequence ? &*settings.sequence : nullptr));
  }
  started_ = true;
}

camera::CameraIdentity Emulator::add_locked(std::unique_ptr<live::ThermalScene> scene) {
  if (!scene) scene = live::make_scene(nullptr);
  for (int index = 0; index < kMaxCameras; ++index) {
    const bool taken = std::any_of(cameras_.begin(), cameras_.end(),
                                   [&](const auto& running) { return running->index() == index; });
    if (taken) continue;
    cameras_.push_back(std::make_unique<EmulatedCamera>(index, std::move(scene)));
    return cameras_.back()->identity();
  }
  throw EngineError(ErrorCode::out_of_range,
                    "all " + std::to_string(kMaxCameras) + " emulator cameras are running");
}

}  // namespace quarn::emulator
