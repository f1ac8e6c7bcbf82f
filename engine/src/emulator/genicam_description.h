// The GenICam descriptions of the emulated devices. The registers they name
// are the ones Aravis's fake camera serves (its register map); everything
// else is ours: the device identity, and on the thermal device the camera
// constants and measuring conditions as features, plus the address of the
// paired visual device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emulator/gvcp_request.h"
#include "live/thermal_scene.h"

namespace quarn::emulator {

inline constexpr const char* kThermalModelName = "Quarn Thermal Emulator";
inline constexpr const char* kVisualModelName = "Quarn Visual Emulator";
inline constexpr const char* kVendorName = "Quarn";

std::string thermal_genicam_xml(const live::SceneFormat& format, const std::string& visual_address);
std::string visual_genicam_xml();

// The registers a client may write on a device described above, and the
// values each takes: the control channel and stream channel of the bootstrap
// block, acquisition, frame period and trigger mode. The picture's size and
// pixel format are the device's own and take only their current values.
std::vector<WritableRegister> writable_registers(uint32_t width, uint32_t height, uint32_t pixel_format);

}  // namespace quarn::emulator
