/*
 * Emulates one camera as two fake GigE Vision devices, a thermal one and a visual one, each at its
 * own address. The constructor builds the identity, checks that the addresses exist, creates both
 * devices from generated descriptions, installs the fill functions and only then starts them. From
 * then on the devices call the fill functions with a pointer to this object: thermal frames come
 * from the scene and visual frames from a computed colour pattern. The object must therefore stay
 * at its address until the destructor has removed both devices.
 */
#include "emulator/emulated_camera.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>

#include "base/engine_error.h"
#include "emulator/emulator_addresses.h"
#include "emulator/genicam_description.h"

namespace quarn::emulator {

namespace {

// Registers of Aravis's fake camera (arvfakecamera.h) and the bootstrap block.
constexpr guint32 kWidth = 0x100;
constexpr guint32 kHeight = 0x104;
constexpr guint32 kSensorHeight = 0x118;
constexpr guint32 kSensorWidth = 0x11c;
constexpr guint32 kPixelFormat = 0x128;
constexpr guint32 kFramePeriodUs = 0x138;
constexpr guint32 kVendorNameRegister = 0x48;
constexpr guint32 kModelNameRegister = 0x68;
constexpr guint32 kStringLength = 32;
constexpr int kVisualWidth = 640;
constexpr int kVisualHeight = 480;

// The fake device reads its description from a file: a private temporary
// one that is gone again once the device has read it.
class DescriptionFile {
 public:
  explicit DescriptionFile(const std::string& xml) {
    // mkstemp replaces the six X characters in place, so the name is built in a writable string
    // and copied to path_ only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "quarn-emulator-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw EngineError(ErrorCode::file_write, "cannot create the emulator's device description");
    path_ = pattern;
    // A short write counts as a failure too, since a partial description would be of no use to the
    // device.
    const bool written = ::write(fd, xml.data(), xml.size()) == static_cast<ssize_t>(xml.size());
    ::close(fd);
    if (!written) throw EngineError(ErrorCode::file_write, "cannot write the emulator's device description");
  }
  ~DescriptionFile() { std::remove(path_.c_str()); }
  const std::string& path() const noexcept { return path_; }

 private:
  std::string path_;
};

void write_text(ArvFakeCamera* device, guint32 address, const char* text) {
  // Zero-filled and copied up to one byte short, so names longer than 31 characters are cut and
  // the text always ends in a zero. Writing the whole field also clears what an earlier, longer
  // name left behind.
  char field[kStringLength] = {};
  std::strncpy(field, text, kStringLength - 1);
  arv_fake_camera_write_memory(device, address, kStringLength, field);
}

std::unique_ptr<GigeDevice> start_device(const std::string& address, const std::string& serial,
                                         const std::string& xml, int width, int height, guint32 pixel_format,
                                         double rate, const char* model) {
  // Lives until this function returns, so the file exists while GigeDevice is constructed from its
  // path and is removed on return or on an exception.
  DescriptionFile description(xml);
  auto device = std::make_unique<GigeDevice>(
      address, serial, description.path(),
      writable_registers(static_cast<uint32_t>(width), static_cast<uint32_t>(height), pixel_format));
  ArvFakeCamera* registers = device->fake_camera();
  arv_fake_camera_write_register(registers, kSensorWidth, static_cast<guint32>(width));
  arv_fake_camera_write_register(registers, kSensorHeight, static_cast<guint32>(height));
  arv_fake_camera_write_register(registers, kWidth, static_cast<guint32>(width));
  arv_fake_camera_write_register(registers, kHeight, static_cast<guint32>(height));
  arv_fake_camera_write_register(registers, kPixelFormat, pixel_format);
  // The period is in microseconds: a rate of 30 gives 33333. The rate must not be zero, which the
  // constructor's clamp ensures.
  arv_fake_camera_write_register(registers, kFramePeriodUs, static_cast<guint32>(std::lround(1e6 / rate)));
  write_text(registers, kVendorNameRegister, kVendorName);
  write_text(registers, kModelNameRegister, model);
  return device;
}

}  // namespace

EmulatedCamera::EmulatedCamera(int index, std::unique_ptr<live::ThermalScene> scene)
    : index_(index), scene_(std::move(scene)) {
  char serial[16];
  // Serial numbers count from one, so index 0 becomes QTE-0001.
  std::snprintf(serial, sizeof serial, "QTE-%04d", index + 1);
  identity_.interface = camera::CameraInterface::emulator;
  identity_.address = quarn::emulator::thermal_address(index);
  identity_.device_id = std::string(kVendorName) + "-" + serial;
  // Named as a network search would name the device.
  identity_.display_name = camera::display_name(kVendorName, kThermalModelName, serial);
  // Needed before the thermal device is created, because the thermal description carries the
  // visual device's address.
  visual_address_ = quarn::emulator::visual_address(index);

  // Checked before any device is created; a non-empty result is itself the error message.
  if (const std::string missing = missing_addresses(index); !missing.empty())
    throw EngineError(ErrorCode::no_device_access, missing);
  const auto& format = scene_->format();
  // Limits the frame period to between 16667 and 1000000 microseconds. Both devices run at this
  // one rate.
  const double rate = std::clamp(format.frame_rate, 1.0, 60.0);
  thermal_ = start_device(identity_.address, serial, thermal_genicam_xml(format, visual_address_),
                          format.width, format.height, ARV_PIXEL_FORMAT_MONO_16, rate, kThermalModelName);
  // The buffer can be reused because identity_ already holds its own copy of the thermal serial.
  std::snprintf(serial, sizeof serial, "QVE-%04d", index + 1);
  visual_ = start_device(visual_address_, serial, visual_genicam_xml(), kVisualWidth, kVisualHeight,
                         ARV_PIXEL_FORMAT_RGB_8_PACKED, rate, kVisualModelName);
  // Both fill functions are installed before either device starts, so that the first frame already
  // comes from them.
  arv_fake_camera_set_fill_pattern(thermal_->fake_camera(), &fill_thermal, this);
  arv_fake_camera_set_fill_pattern(visual_->fake_camera(), &fill_visual, this);
  thermal_->start();
  visual_->start();
}

// Resetting the devices here, instead of leaving it to member destruction, keeps the scene and the
// frame counters alive until the last fill call is over.
EmulatedCamera::~EmulatedCamera() {
  // Devices first: their threads call the fill functions with `this`.
  visual_.reset();
  thermal_.reset();
}

void EmulatedCamera::fill_thermal(ArvBuffer* buffer, void* self, guint32, guint32, ArvPixelFormat format) {
  auto& camera = *static_cast<EmulatedCamera*>(self);
  const auto& scene_format = camera.scene_->format();
  const auto width = static_cast<int>(arv_buffer_get_image_width(buffer));
  const auto height = static_cast<int>(arv_buffer_get_image_height(buffer));
  // The scene can only fill its own format and size. For another one the buffer is left as it is
  // and the frame counter does not advance.
  if (format != ARV_PIXEL_FORMAT_MONO_16 || width != scene_format.width || height != scene_format.height)
    return;
  // The device checked that its buffer holds the payload of this size.
  auto* counts = static_cast<uint16_t*>(const_cast<void*>(arv_buffer_get_data(buffer, nullptr)));
  // fetch_add returns the value before the increase, so the scene is asked for consecutive frame
  // numbers.
  camera.scene_->fill(camera.thermal_frames_.fetch_add(1),
                      std::span<uint16_t>(counts, static_cast<size_t>(width) * height));
}

void EmulatedCamera::fill_visual(ArvBuffer* buffer, void* self, guint32, guint32, ArvPixelFormat format) {
  auto& camera = *static_cast<EmulatedCamera*>(self);
  const auto width = static_cast<int>(arv_buffer_get_image_width(buffer));
  const auto height = static_cast<int>(arv_buffer_get_image_height(buffer));
  // The visual size is fixed, so a client that sets another size or pixel format gets frames this
  // function does not touch.
  if (format != ARV_PIXEL_FORMAT_RGB_8_PACKED || width != kVisualWidth || height != kVisualHeight) return;
  auto* rgb = static_cast<uint8_t*>(const_cast<void*>(arv_buffer_get_data(buffer, nullptr)));
  const uint64_t frame = camera.visual_frames_.fetch_add(1);
  // A colour ramp drifting to the right.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Pixels are packed as three bytes in row order: x = 2, y = 1 in a row of 640 starts at byte
      // 1926.
      uint8_t* pixel = rgb + (static_cast<size_t>(y) * width + x) * 3;
      // The mask wraps the ramp every 256 columns: x = 250 in frame 2 gives 258, stored as 2.
      pixel[0] = static_cast<uint8_t>((x + frame * 4) & 0xFF);
      // Rises from 0 in the top row to 254 in the bottom one, as 479 * 255 / 480 rounds down.
      pixel[1] = static_cast<uint8_t>(y * 255 / height);
      pixel[2] = static_cast<uint8_t>(128);
    }
  }
}

}  // namespace quarn::emulator
