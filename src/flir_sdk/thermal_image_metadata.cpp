// Camera information, GPS and voice annotations of ThermalImage.
#include "flir_sdk/check_error.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

// Reads what an image carries besides its pixels: camera details, position and a spoken note. Each
// getter asks the SDK through the shared image handle and copies the answer into plain structs, so
// nothing returned depends on an SDK object. Absent data comes back as an empty optional. Both
// voice getters turn the format code into a name here, and the "format_" prefix of the fallback is
// a contract, since get_voice_annotation_data tests for it.
std::string voice_format_name(int32_t code) {
  switch (code) {
    case ACS_VOICE_UNKNOWN:
      return "unknown";
    case ACS_VOICE_MP3:
      return "MP3";
    case ACS_VOICE_WAV:
      return "WAV";
    default:
      return "format_" + std::to_string(code);
  }
}

// Frees the voice annotation object on every path.
struct VoiceAnnotation {
  explicit VoiceAnnotation(ACS_VoiceAnnotation* handle) : handle(handle) {}
  // Destructors are noexcept by default, so an exception leaving this one would end the process;
  // it is swallowed instead.
  ~VoiceAnnotation() {
    try {
      if (handle != nullptr) sdk().ACS_VoiceAnnotation_free(handle);
    } catch (...) {
    }
  }
  // Copying is forbidden because two owners of one handle would free it twice.
  VoiceAnnotation(const VoiceAnnotation&) = delete;
  VoiceAnnotation& operator=(const VoiceAnnotation&) = delete;
  ACS_VoiceAnnotation* handle;
};

}  // namespace

// Makes no SDK call; the value comes from the facts already held about the file.
std::optional<std::string> ThermalImage::_extract_firmware_from_exif() const {
  return _file_facts.firmware;
}

std::optional<CameraInfo> ThermalImage::get_camera_info() {
  ACS_Image_CameraInformation* info = sdk().ACS_ThermalImage_getCameraInformation(_ptr);
  if (info == nullptr) {
    // "No data" is an answer; any other error is a failure.
    if (sdk().ACS_getLastError().code != ACS_ERR_NO_DATA) _check_error("getCameraInformation");
    return std::nullopt;
  }
  // The SDK's strings are borrowed from info, so they are decoded into strings of our own before
  // info is freed.
  const auto text = [](const char* borrowed) { return decode_utf8_lossy(borrowed); };
  // An exception while the fields are read must still release info, hence the catch that frees and
  // rethrows.
  try {
    _check_error("getCameraInformation");
    const std::string program_version = text(sdk().ACS_Image_CameraInformation_getProgramVersion(info));
    CameraInfo result;
    const std::optional<std::string> firmware = _extract_firmware_from_exif();
    // The file's own firmware text wins unless it is missing or empty: with "2.1" in the file and
    // "1.0" from the SDK the result is "2.1"; with an empty text it is "1.0".
    result.firmware = firmware && !firmware->empty() ? *firmware : program_version;
    result.model = text(sdk().ACS_Image_CameraInformation_getModelName(info));
    result.serial = text(sdk().ACS_Image_CameraInformation_getSerialNumber(info));
    result.lens = text(sdk().ACS_Image_CameraInformation_getLens(info));
    result.filter = text(sdk().ACS_Image_CameraInformation_getFilter(info));
    result.range_min = sdk().ACS_Image_CameraInformation_getRangeMin(info).value;
    result.range_max = sdk().ACS_Image_CameraInformation_getRangeMax(info).value;
    result.fov = sdk().ACS_Image_CameraInformation_getHorizontalFoV(info);
    result.focal_length = sdk().ACS_Image_CameraInformation_getFocalLength(info);
    sdk().ACS_Image_CameraInformation_free(info);
    return result;
  } catch (...) {
    sdk().ACS_Image_CameraInformation_free(info);
    throw;
  }
}

std::optional<GpsInfo> ThermalImage::get_gps_info() {
  const ACS_GpsInformation gps = sdk().ACS_ThermalImage_getGpsInformation(_ptr);
  // No GPS record is an answer; any other error is a failure.
  if (sdk().ACS_getLastError().code == ACS_ERR_NO_DATA) return std::nullopt;
  _check_error("getGpsInformation");
  // A record can arrive without an error and still be marked invalid; that counts as no position.
  if (!gps.isValid) return std::nullopt;
  return GpsInfo{gps.latitude, gps.latitudeRef, gps.longitude, gps.longitudeRef, gps.altitude};
}

std::optional<VoiceAnnotationInfo> ThermalImage::get_voice_annotation_info() {
  const VoiceAnnotation voice(sdk().ACS_ThermalImage_getVoiceAnnotation(_ptr));
  // A null handle means no annotation here, and the destructor skips it.
  if (voice.handle == nullptr) return std::nullopt;
  const size_t size = sdk().ACS_VoiceAnnotation_dataSize(voice.handle);
  const int32_t format = sdk().ACS_VoiceAnnotation_format(voice.handle);
  if (size == 0) return std::nullopt;
  return VoiceAnnotationInfo{voice_format_name(format), size};
}

std::optional<VoiceAnnotationData> ThermalImage::get_voice_annotation_data() {
  const VoiceAnnotation voice(sdk().ACS_ThermalImage_getVoiceAnnotation(_ptr));
  if (voice.handle == nullptr) return std::nullopt;
  const size_t size = sdk().ACS_VoiceAnnotation_dataSize(voice.handle);
  const int32_t format = sdk().ACS_VoiceAnnotation_format(voice.handle);
  // An annotation without bytes is reported as none, the same answer get_voice_annotation_info
  // gives.
  if (size == 0) return std::nullopt;
  const uint8_t* data = sdk().ACS_VoiceAnnotation_data(voice.handle);
  if (data == nullptr) return std::nullopt;
  std::string name = voice_format_name(format);
  // Unlisted codes lose their number here but keep it in get_voice_annotation_info: "format_99"
  // becomes "unknown".
  if (name.starts_with("format_")) name = "unknown";
  // The bytes are copied while voice still owns them; its destructor frees the annotation once the
  // result is built.
  return VoiceAnnotationData{std::vector<uint8_t>(data, data + size), name};
}

}  // namespace flir_sdk
