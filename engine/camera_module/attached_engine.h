// The engine's functions as the engine handed them over when it attached the
// module (engine_calls.cpp calls through them).
#pragma once

#include "api/camera_module.h"

namespace quarn::camera_module {

void keep_engine(const EngineFunctions& engine) noexcept;
const EngineFunctions& attached_engine() noexcept;

}  // namespace quarn::camera_module
