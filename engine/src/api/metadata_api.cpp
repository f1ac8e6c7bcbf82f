// Camera information (an owned copy), GPS data and the voice annotation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "api/api_guard.h"
#include "api/image_views.h"
#include "api/thermal_image_object.h"
#include "api/unit_codes.h"
#include "atlas_c_sdk.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

// Snapshot filled once by ACS_ThermalImage_getCameraInformation. The text getters return pointers
// into these strings, so they hold until the object is freed.
struct ACS_Image_CameraInformation_ {
  std::string program_version;
  std::string model;
  std::string serial_number;
  std::string lens;
  std::string filter;
  // Both limits are already converted to the unit the image had when the snapshot was taken;
  // changing the image's unit later does not alter them.
  ACS_ThermalValue range_min{};
  ACS_ThermalValue range_max{};
  uint16_t horizontal_fov = 0;
  float focal_length = 0.0f;
};

namespace {

// There is no default label, so a compiler that checks switches can report an enumerator without a
// case. A value outside the enumeration also ends up as ACS_VOICE_UNKNOWN.
int32_t voice_format_code(quarn::VoiceFormat format) noexcept {
  switch (format) {
    case quarn::VoiceFormat::mp3:
      return ACS_VOICE_MP3;
    case quarn::VoiceFormat::wav:
      return ACS_VOICE_WAV;
    case quarn::VoiceFormat::unknown:
      break;
  }
  return ACS_VOICE_UNKNOWN;
}

}  // namespace

// Holds its own copy of the annotation, which keeps the pointer from ACS_VoiceAnnotation_data
// valid until this handle is freed.
struct ACS_VoiceAnnotation_ {
  quarn::VoiceAnnotation voice;
};

namespace {

// A range limit the file does not hold (0 K) is marked invalid.
ACS_ThermalValue range_value(double kelvin, const quarn::ImageData& data) {
  // The negated comparison also catches NaN, and isfinite catches infinity. The result still
  // carries the image's unit code, only with the valid flag at 0.
  if (!(kelvin > 0.0) || !std::isfinite(kelvin))
    return ACS_ThermalValue{0.0, quarn::to_interface_code(data.unit()), 0};
  // For example, 293.15 K becomes 20 when the image is set to Celsius.
  return quarn::thermal_value(quarn::kelvin_to_unit(kelvin, data.unit()), data);
}

// Rounds to the nearest degree and clamps to the field's range: 24.6 gives 25, 0.4 gives 0 and
// 70000 gives 65535. NaN, infinite and negative angles give 0, which therefore also stands for an
// unknown angle.
uint16_t whole_degrees(double degrees) {
  if (!std::isfinite(degrees) || degrees <= 0.0) return 0;
  // The upper bound is tested before the cast, because a larger number would wrap in 16 bits:
  // 65536 would turn into 0.
  return degrees >= 65535.0 ? uint16_t{65535} : static_cast<uint16_t>(std::lround(degrees));
}

// N is deduced from the array, so the limit always matches the field and a bare pointer does not
// compile. Text that is too long is cut: "ABCDE" in a 4-byte field becomes "ABC" and the
// terminator.
template <size_t N>
void copy_text(char (&field)[N], const std::string& text) {
  const size_t used = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), used);
  // Bytes after the terminator are left as they were, so the caller clears the structure
  // beforehand.
  field[used] = '\0';
}

// The pick function must return a reference to a string inside info. That is why the lambdas below
// spell out their return type: without it they would return a copy, and c_str() would point into a
// destroyed temporary.
template <typename Pick>
const char* info_text(const ACS_Image_CameraInformation* info, Pick&& pick) {
  return guarded<const char*>(nullptr, [&] { return pick(require(info, "camera information")).c_str(); });
}

}  // namespace

extern "C" {

// The caller owns the result and gives it back through ACS_Image_CameraInformation_free.
// Everything is copied, so later changes to the image do not show in it.
ACS_API ACS_Image_CameraInformation* ACS_ThermalImage_getCameraInformation(const ACS_ThermalImage* image) {
  return guarded<ACS_Image_CameraInformation*>(nullptr, [&] {
    const quarn::ImageData& data = quarn::opened(image);
    const quarn::CameraInfo& camera = data.camera();
    auto* info = new ACS_Image_CameraInformation_{};
    info->program_version = data.program_version();
    info->model = camera.model;
    info->serial_number = camera.serial_number;
    info->lens = camera.lens_model;
    info->filter = camera.filter_model;
    // The camera limits are in kelvin; the image data is passed along because it knows the unit to
    // convert to.
    info->range_min = range_value(camera.range_min_k, data);
    info->range_max = range_value(camera.range_max_k, data);
    info->horizontal_fov = whole_degrees(camera.field_of_view_deg);
    info->focal_length = static_cast<float>(data.focal_length_mm());
    return info;
  });
}

// Ends the life of every string pointer obtained from this object.
ACS_API void ACS_Image_CameraInformation_free(ACS_Image_CameraInformation* info) {
  quarn::release(info);
}

ACS_API const char* ACS_Image_CameraInformation_getProgramVersion(const ACS_Image_CameraInformation* info) {
  return info_text(
      info, [](const ACS_Image_CameraInformation_& i) -> const std::string& { return i.program_version; });
}

ACS_API const char* ACS_Image_CameraInformation_getModelName(const ACS_Image_CameraInformation* info) {
  return info_text(info, [](const ACS_Image_CameraInformation_& i) -> const std::string& { return i.model; });
}

ACS_API const char* ACS_Image_CameraInformation_getSerialNumber(const ACS_Image_CameraInformation* info) {
  return info_text(
      info, [](const ACS_Image_CameraInformation_& i) -> const std::string& { return i.serial_number; });
}

ACS_API const char* ACS_Image_CameraInformation_getLens(const ACS_Image_CameraInformation* info) {
  return info_text(info, [](const ACS_Image_CameraInformation_& i) -> const std::string& { return i.lens; });
}

ACS_API const char* ACS_Image_CameraInformation_getFilter(const ACS_Image_CameraInformation* info) {
  return info_text(info,
                   [](const ACS_Image_CameraInformation_& i) -> const std::string& { return i.filter; });
}

// The fallback for a failed call has unit code 0 and valid flag 0. A limit missing from the file
// is a successful call instead, and its value comes from range_value.
ACS_API ACS_ThermalValue ACS_Image_CameraInformation_getRangeMin(const ACS_Image_CameraInformation* info) {
  return guarded<ACS_ThermalValue>(ACS_ThermalValue{0.0, 0, 0},
                                   [&] { return require(info, "camera information").range_min; });
}

ACS_API ACS_ThermalValue ACS_Image_CameraInformation_getRangeMax(const ACS_Image_CameraInformation* info) {
  return guarded<ACS_ThermalValue>(ACS_ThermalValue{0.0, 0, 0},
                                   [&] { return require(info, "camera information").range_max; });
}

ACS_API uint16_t ACS_Image_CameraInformation_getHorizontalFoV(const ACS_Image_CameraInformation* info) {
  return guarded<uint16_t>(0, [&] { return require(info, "camera information").horizontal_fov; });
}

ACS_API float ACS_Image_CameraInformation_getFocalLength(const ACS_Image_CameraInformation* info) {
  return guarded<float>(0.0f, [&] { return require(info, "camera information").focal_length; });
}

// An image without GPS data is reported as no_data with a zeroed structure. GPS data marked
// invalid in the image is not an error: it is copied as it is, with isValid carrying the mark.
ACS_API ACS_GpsInformation ACS_ThermalImage_getGpsInformation(const ACS_ThermalImage* image) {
  return guarded<ACS_GpsInformation>(ACS_GpsInformation{}, [&] {
    const quarn::ImageData& data = quarn::opened(image);
    if (!data.gps()) throw EngineError(quarn::ErrorCode::no_data, "the image has no GPS data");
    const quarn::GpsInfo& gps = *data.gps();
    ACS_GpsInformation out{};
    out.isValid = gps.valid;
    out.dop = gps.dop;
    out.altitude = gps.altitude;
    // The reference is derived from the sign, and the altitude itself keeps its sign: -12.5 gives
    // 1, while 0 and 200 give 0.
    out.altitudeRef = gps.altitude < 0.0f ? 1 : 0;
    out.latitude = gps.latitude;
    out.latitudeRef = gps.latitude_ref;
    out.longitude = gps.longitude;
    out.longitudeRef = gps.longitude_ref;
    copy_text(out.mapDatum, gps.map_datum);
    out.timeStamp = static_cast<int32_t>(gps.time_stamp);
    return out;
  });
}

// Returns a copy of the annotation that the caller releases with ACS_VoiceAnnotation_free.
ACS_API ACS_VoiceAnnotation* ACS_ThermalImage_getVoiceAnnotation(const ACS_ThermalImage* image) {
  return guarded<ACS_VoiceAnnotation*>(nullptr, [&] {
    const quarn::ImageData& data = quarn::opened(image);
    if (!data.voice_annotation())
      throw EngineError(quarn::ErrorCode::no_data, "the image has no voice annotation");
    return new ACS_VoiceAnnotation_{*data.voice_annotation()};
  });
}

// The number of bytes readable through ACS_VoiceAnnotation_data.
ACS_API size_t ACS_VoiceAnnotation_dataSize(const ACS_VoiceAnnotation* voice) {
  return guarded<size_t>(0, [&] { return require(voice, "voice annotation").voice.data.size(); });
}

ACS_API int32_t ACS_VoiceAnnotation_format(const ACS_VoiceAnnotation* voice) {
  return guarded<int32_t>(ACS_VOICE_UNKNOWN,
                          [&] { return voice_format_code(require(voice, "voice annotation").voice.format); });
}

// The pointer belongs to the handle and must not be freed by itself.
ACS_API const uint8_t* ACS_VoiceAnnotation_data(const ACS_VoiceAnnotation* voice) {
  return guarded<const uint8_t*>(nullptr, [&] {
    const auto& data = require(voice, "voice annotation").voice.data;
    // An empty vector may return any pointer from data(), so emptiness is turned into a definite
    // NULL. Together with a size of 0 this is a valid result, not a failure.
    return data.empty() ? nullptr : data.data();
  });
}

ACS_API void ACS_VoiceAnnotation_free(ACS_VoiceAnnotation* voice) {
  quarn::release(voice);
}

}  // extern "C"
