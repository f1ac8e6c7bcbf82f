// What the camera-info record (FFF type 0x20) says, decoded. Temperatures are
// kelvin; a field beyond the end of a short record keeps its default.
#pragma once

#include <cstdint>
#include <string>

#include "radiometry/calibration.h"
#include "radiometry/object_parameters.h"

namespace quarn {

struct CameraInfo {
  int width = 0;
  int height = 0;
  ObjectParameters parameters;
  Calibration calibration;
  // Camera measurement range and clip limits, kelvin (0 = not stored).
  double range_min_k = 0.0;
  double range_max_k = 0.0;
  double clip_min_k = 0.0;
  double clip_max_k = 0.0;
  std::string model;
  std::string part_number;
  std::string serial_number;
  std::string software;  // the camera's software version field
  std::string lens_model;
  std::string lens_part_number;
  std::string lens_serial_number;
  std::string filter_model;
  std::string filter_part_number;
  std::string filter_serial_number;
  double field_of_view_deg = 0.0;
  double focus_distance_m = 0.0;
  uint16_t raw_value_range_min = 0;  // the camera's measurable raw limits
  uint16_t raw_value_range_max = 0;
  uint16_t display_level = 0;     // raw counts, centre of the stored colour scale
  uint16_t display_span = 0;      // raw counts, width of the stored colour scale
  uint32_t capture_time_utc = 0;  // seconds since 1970
  uint16_t capture_milliseconds = 0;
  int16_t time_zone_minutes_west = 0;
  uint16_t frame_rate = 0;
  friend bool operator==(const CameraInfo&, const CameraInfo&) = default;
};

}  // namespace quarn
