// The module's entry point, the one symbol it exports.
#include <cstdint>
#include <type_traits>

#include "api/camera_module.h"
#include "atlas_c_sdk.h"
#include "camera_module/attached_engine.h"

namespace quarn::camera_module {
namespace {

// The module's own C functions (camera_api/), which are local to it.
constexpr CameraFunctions kCameraFunctions{
#define QUARN_CAMERA_MODULE_ENTRY(name) .name = &::name,
    QUARN_CAMERA_MODULE_FUNCTIONS(QUARN_CAMERA_MODULE_ENTRY)
#undef QUARN_CAMERA_MODULE_ENTRY
};

}  // namespace
}  // namespace quarn::camera_module

extern "C" __attribute__((visibility("default"))) const quarn::camera_module::CameraFunctions*
quarn_camera_module_attach(const quarn::camera_module::EngineFunctions* engine, uint32_t version) {
  if (engine == nullptr || version != quarn::camera_module::kInterfaceVersion) return nullptr;
  quarn::camera_module::keep_engine(*engine);
  return &quarn::camera_module::kCameraFunctions;
}

static_assert(std::is_same_v<decltype(&quarn_camera_module_attach), quarn::camera_module::AttachFunction>);
