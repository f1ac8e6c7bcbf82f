// The camera module as the engine's camera functions reach it.
#pragma once

#include "api/camera_module.h"

namespace quarn::camera_module {

// The module's functions, loading and attaching the module on the first call
// (once, whichever threads ask). Null when it cannot be loaded; the thread's
// last error then says why (ErrorCode::not_implemented, naming the module's
// file and the loader's reason), on every call.
const CameraFunctions* camera_functions() noexcept;

}  // namespace quarn::camera_module
