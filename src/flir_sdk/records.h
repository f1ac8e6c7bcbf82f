#pragma once
// Plain value records in which the access layer hands results out. They
// carry no handles and are copied freely.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace flir_sdk {

// (x, y) of a pixel, or (width, height) / (x radius, y radius) of a shape.
using IntPair = std::pair<int32_t, int32_t>;

struct ImageStatistics {
  double min_temp = 0.0;
  double max_temp = 0.0;
  double avg_temp = 0.0;
  double std_dev = 0.0;  // population form (divisor N)
  IntPair hot_spot{0, 0};
  IntPair cold_spot{0, 0};
  // Pixels without a temperature (outside the calibration: NaN), left out
  // of every value above.
  size_t invalid_pixels = 0;
  // Pixels with a temperature outside the camera's calibrated range: counted
  // in the values above, though extrapolated rather than measured.
  size_t out_of_range_pixels = 0;
};

struct CameraInfo {
  std::string model;
  std::string serial;
  std::string lens;
  std::string filter;
  std::string firmware;
  double range_min = 0.0;
  double range_max = 0.0;
  uint16_t fov = 0;
  float focal_length = 0.0f;
};

struct ThermalParameters {
  double distance = 0.0;
  double emissivity = 0.0;
  double reflected_temp = 0.0;
  double humidity = 0.0;  // fraction 0..1
  double atmospheric_temp = 0.0;
  double atmospheric_transmission = 0.0;
  double ext_optics_temp = 0.0;
  double ext_optics_transmission = 0.0;
};

// One measurement shape of an image. Kind, label and id are always given;
// the fields a kind does not fill stay absent (markers false).
struct MeasurementData {
  MeasurementData(std::string mtype_, std::string label_, int32_t mid_)
      : mtype(std::move(mtype_)), label(std::move(label_)), mid(mid_) {}

  std::string mtype;  // "spot", "rectangle", "ellipse", "polyline", "line", "delta", "reference"
  std::string label;
  int32_t mid = 0;
  std::optional<double> value;
  std::optional<double> min_temp;
  std::optional<double> max_temp;
  std::optional<double> avg_temp;
  std::optional<IntPair> position;
  std::optional<IntPair> size;
  bool has_min_marker = false;
  bool has_max_marker = false;
  std::optional<IntPair> min_marker_pos;
  std::optional<IntPair> max_marker_pos;
  std::optional<double> delta_value;
  std::optional<std::vector<IntPair>> points;
};

// GPS position of an image.
struct GpsInfo {
  double latitude = 0.0;
  char latitude_ref = 0;
  double longitude = 0.0;
  char longitude_ref = 0;
  float altitude = 0.0f;
};

struct VoiceAnnotationInfo {
  std::string format;  // "unknown", "MP3", "WAV" or "format_{code}"
  uint64_t size = 0;
};

struct VoiceAnnotationData {
  std::vector<uint8_t> data;
  std::string format;  // "unknown", "MP3" or "WAV"
};

// Text forms for logs and diagnostics; an absent field prints as "None".
std::string to_string(const ImageStatistics& stats);
std::string to_string(const CameraInfo& info);
std::string to_string(const ThermalParameters& params);
std::string to_string(const MeasurementData& data);
std::string to_string(const IntPair& pair);

}  // namespace flir_sdk
