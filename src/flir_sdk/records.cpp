/*
 * Builds one-line texts from the value records, with numbers printed to a fixed count of decimals.
 * The helpers turn absent optionals into "None", so the record functions can pass optional fields
 * straight through.
 */
#include "flir_sdk/records.h"

#include <cstdio>
#include <string>

namespace flir_sdk {
namespace {

std::string fixed(double value, int decimals) {
  // snprintf never writes past the buffer: longer text is cut to 63 characters. The value 1e300
  // with two decimals would need 304.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// Overload resolution picks this one for optional fields, while a plain double goes to the
// overload above.
std::string fixed(const std::optional<double>& value, int decimals) {
  return value ? fixed(*value, decimals) : std::string("None");
}

std::string pair_text(const std::optional<IntPair>& pair) {
  return pair ? to_string(*pair) : std::string("None");
}

}  // namespace

std::string to_string(const IntPair& pair) {
  return "(" + std::to_string(pair.first) + ", " + std::to_string(pair.second) + ")";
}

std::string to_string(const ImageStatistics& s) {
  return "ImageStatistics(min=" + fixed(s.min_temp, 2) + ", max=" + fixed(s.max_temp, 2) +
         ", avg=" + fixed(s.avg_temp, 2) + ", std_dev=" + fixed(s.std_dev, 2) +
         ", hot_spot=" + to_string(s.hot_spot) + ", cold_spot=" + to_string(s.cold_spot) + ")";
}

std::string to_string(const CameraInfo& info) {
  return "CameraInfo(model='" + info.model + "', serial='" + info.serial + "')";
}

std::string to_string(const ThermalParameters& p) {
  return "ThermalParameters(emissivity=" + fixed(p.emissivity, 3) + ", distance=" + fixed(p.distance, 2) +
         "m)";
}

// The kind decides which fields are printed, so values set on a field the kind doesn't print stay
// invisible here.
std::string to_string(const MeasurementData& m) {
  const std::string quoted_label = "'" + m.label + "'";
  if (m.mtype == "spot")
    return "MeasurementData(spot " + quoted_label + " value=" + fixed(m.value, 2) +
           " pos=" + pair_text(m.position) + ")";
  if (m.mtype == "delta")
    return "MeasurementData(delta " + quoted_label + " delta=" + fixed(m.delta_value, 2) + ")";
  if (m.mtype == "reference")
    return "MeasurementData(ref " + quoted_label + " value=" + fixed(m.value, 2) + ")";
  // Any kind not matched above ends here, so rectangles, ellipses and lines share the min, max and
  // average form.
  return "MeasurementData(" + m.mtype + " " + quoted_label + " min=" + fixed(m.min_temp, 2) +
         " max=" + fixed(m.max_temp, 2) + " avg=" + fixed(m.avg_temp, 2) + ")";
}

}  // namespace flir_sdk
