/*
 * Translates between CameraInterface values and their bit codes, with one table serving both
 * directions.
 */
#include "camera_api/camera_codes.h"

#include <string>

#include "base/engine_error.h"

namespace quarn {
namespace {

using camera::CameraInterface;

// Each code must be a distinct single bit, since masks are tested against it. An interface without
// a row here is refused as unknown.
constexpr CodePair<CameraInterface> kCameraInterfaces[] = {
    {CameraInterface::usb, ACS_COMM_INTERFACE_USB},
    {CameraInterface::network, ACS_COMM_INTERFACE_NETWORK},
    {CameraInterface::emulator, ACS_COMM_INTERFACE_EMULATOR},
};

}  // namespace

std::span<const CodePair<CameraInterface>> camera_interface_codes() noexcept {
  return kCameraInterfaces;
}

uint32_t to_interface_code(CameraInterface interface) noexcept {
  return static_cast<uint32_t>(code_of_value(camera_interface_codes(), interface));
}

std::vector<CameraInterface> camera_interfaces_from_mask(uint32_t mask) {
  std::vector<CameraInterface> interfaces;
  uint32_t known = 0;
  for (const auto& pair : camera_interface_codes()) {
    const auto bit = static_cast<uint32_t>(pair.code);
    known |= bit;
    if ((mask & bit) != 0) interfaces.push_back(pair.value);
  }
  // Checked after the loop, when known is complete. If the codes were 1, 2 and 4, known would be 7
  // and mask 9 would fail on the leftover 8.
  if (mask == 0 || (mask & ~known) != 0)
    throw EngineError(ErrorCode::invalid_argument, "unknown interface mask " + std::to_string(mask));
  return interfaces;
}

}  // namespace quarn
