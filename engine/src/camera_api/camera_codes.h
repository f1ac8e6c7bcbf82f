// Camera interfaces as the interface numbers them: one bit each, so a
// discovery names several in one mask.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "api/code_table.h"
#include "atlas_c_sdk.h"
#include "camera/camera_identity.h"

namespace quarn {

std::span<const CodePair<camera::CameraInterface>> camera_interface_codes() noexcept;

uint32_t to_interface_code(camera::CameraInterface interface) noexcept;

// The interfaces a mask names. Throws EngineError(ErrorCode::invalid_argument)
// for an empty mask or one with a bit no interface has.
std::vector<camera::CameraInterface> camera_interfaces_from_mask(uint32_t mask);

}  // namespace quarn
