// The boundary between the engine (libatlas_c_sdk.so) and its camera module
// (libatlas_c_sdk_cameras.so, beside it). Opening, reading, rendering and
// saving files never need the module, so the engine loads it only on the
// first call of a camera function (engine/forwarding); until then neither the
// module nor Aravis, GLib, libusb or OpenSSL is in the process.
//
// The two sides meet through two tables, handed over once when the module is
// attached: the engine's camera functions call the module's implementations
// through CameraFunctions, and the module calls back into the engine through
// EngineFunctions for everything it needs of the engine's code. The module
// links none of that code, so there is one copy of every global and
// thread-local (the thread's last error above all), and the objects that cross
// (images, recorders, a stream's source) are always the engine's own: the
// module sees engine handles as pointers and engine objects through the
// abstract classes of live/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "atlas_c_sdk.h"
#include "base/engine_error.h"
#include "live/frame_recorder.h"
#include "live/thermal_scene.h"

namespace quarn::camera_module {

inline constexpr const char* kFileName = "libatlas_c_sdk_cameras.so";
inline constexpr const char* kAttachSymbol = "quarn_camera_module_attach";
// Raised with every change of the two tables or of what crosses through them.
inline constexpr uint32_t kInterfaceVersion = 1;

// The C functions the module implements.
#define QUARN_CAMERA_MODULE_FUNCTIONS(X) \
  X(ACS_Discovery_alloc)                 \
  X(ACS_Discovery_free)                  \
  X(ACS_Discovery_scan)                  \
  X(ACS_Discovery_stop)                  \
  X(ACS_Discovery_isScanning)            \
  X(ACS_DiscoveredCamera_getDisplayName) \
  X(ACS_DiscoveredCamera_getIdentity)    \
  X(ACS_Identity_getIpAddress)           \
  X(ACS_Identity_copy)                   \
  X(ACS_Identity_free)                   \
  X(ACS_Identity_fromIpAddress)          \
  X(ACS_Identity_getDeviceId)            \
  X(ACS_Camera_alloc)                    \
  X(ACS_Camera_free)                     \
  X(ACS_Camera_connect)                  \
  X(ACS_Camera_authenticate)             \
  X(ACS_Camera_disconnect)               \
  X(ACS_Camera_isConnected)              \
  X(ACS_Camera_getStreamCount)           \
  X(ACS_Camera_getStream)                \
  X(ACS_Stream_getSource)                \
  X(ACS_Stream_start)                    \
  X(ACS_Stream_stop)                     \
  X(ACS_Stream_isStreaming)              \
  X(ACS_Stream_isThermal)                \
  X(ACS_Stream_isDual)                   \
  X(ACS_Stream_getFrameRate)             \
  X(ACS_Stream_setFrameRate)             \
  X(ACS_Stream_getMinFrameRate)          \
  X(ACS_Stream_getMaxFrameRate)          \
  X(ACS_Stream_attachRecorder)           \
  X(ACS_Stream_detachRecorder)

struct CameraFunctions {
#define QUARN_CAMERA_MODULE_MEMBER(name) decltype(&::name) name = nullptr;
  QUARN_CAMERA_MODULE_FUNCTIONS(QUARN_CAMERA_MODULE_MEMBER)
#undef QUARN_CAMERA_MODULE_MEMBER
};

// The engine's functions the module's code calls, each declared in its own
// header (base/last_error.h, api/error_codes.h, io/file_io.h,
// live/thermal_scene.h, api/recorder_feed.h); the module defines them by
// calling through this table (engine/camera_module/engine_calls.cpp). Those
// not marked noexcept throw EngineError as their declarations say; the
// exception crosses like any other, as both libraries are built together.
struct EngineFunctions {
  void (*clear_last_error)() noexcept;
  void (*set_last_error)(ErrorCode code, std::string message) noexcept;
  int32_t (*to_interface_code)(ErrorCode code) noexcept;
  void (*write_file_atomically)(const std::filesystem::path& path, std::span<const uint8_t> bytes);
  std::unique_ptr<live::ThermalScene> (*make_scene)(const std::filesystem::path* sequence);
  std::shared_ptr<live::FrameRecorder> (*live_feed_of)(ACS_ThermalSequenceRecorder& recorder);
};

// The module's one exported function (kAttachSymbol): keeps `engine` (which
// must outlive the module) and returns its functions, or null when it was
// built for another interface version.
using AttachFunction = const CameraFunctions* (*)(const EngineFunctions* engine, uint32_t version);

}  // namespace quarn::camera_module
