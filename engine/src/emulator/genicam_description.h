// The GenICam descriptions of the emulated devices. The registers they name
// are the ones Aravis's fake camera serves (its register map); everything
// else is ours: the device identity, and on the thermal device the camera
// constants and measuring conditions as features, plus the address of the
// paired visual device.
#pragma once

#include <string>

#include "emulator/thermal_scene.h"

namespace quarn::emulator {

inline constexpr const char* kThermalModelName = "Quarn Thermal Emulator";
inline constexpr const char* kVisualModelName = "Quarn Visual Emulator";
inline constexpr const char* kVendorName = "Quarn";

std::string thermal_genicam_xml(const SceneFormat& format, const std::string& visual_address);
std::string visual_genicam_xml();

}  // namespace quarn::emulator
