// One emulated dual camera: a radiometric thermal device (Mono16 counts from
// a ThermalScene) and its paired visual device (RGB8), each an in-process
// GigE Vision device (emulator/gige_device.h) on its own loopback address.
// Destroying the object shuts both devices down at once, as pulling a
// camera's cable would.
#pragma once

#include <arv.h>

#include <atomic>
#include <memory>
#include <string>

#include "camera/camera_identity.h"
#include "emulator/gige_device.h"
#include "live/thermal_scene.h"

namespace quarn::emulator {

class EmulatedCamera {
 public:
  // Throws EngineError(ErrorCode::no_device_access) when the addresses of camera
  // `index` are not on a loopback interface or a device cannot listen there.
  EmulatedCamera(int index, std::unique_ptr<live::ThermalScene> scene);
  ~EmulatedCamera();
  EmulatedCamera(const EmulatedCamera&) = delete;
  EmulatedCamera& operator=(const EmulatedCamera&) = delete;

  int index() const noexcept { return index_; }
  // The thermal device, which discovery reports.
  const camera::CameraIdentity& identity() const noexcept { return identity_; }
  const std::string& visual_address() const noexcept { return visual_address_; }

 private:
  static void fill_thermal(ArvBuffer* buffer, void* self, guint32, guint32, ArvPixelFormat format);
  static void fill_visual(ArvBuffer* buffer, void* self, guint32, guint32, ArvPixelFormat format);

  int index_;
  camera::CameraIdentity identity_;
  std::string visual_address_;
  // Read by the devices' threads; declared before them so they outlive them.
  std::unique_ptr<live::ThermalScene> scene_;
  std::atomic<uint64_t> thermal_frames_{0};
  std::atomic<uint64_t> visual_frames_{0};
  std::unique_ptr<GigeDevice> thermal_;
  std::unique_ptr<GigeDevice> visual_;
};

}  // namespace quarn::emulator
