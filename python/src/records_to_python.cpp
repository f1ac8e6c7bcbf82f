/*
 * Copies access-layer records field by field into new Python dicts. Plain fields are assigned
 * directly, optional ones go in only when present, and integer pairs become tuples through pair().
 * All of this creates Python objects, so the caller must hold the GIL.
 */
#include "records_to_python.h"

#include <optional>

namespace quarn_python {
namespace {

py::tuple pair(const flir_sdk::IntPair& p) {
  return py::make_tuple(p.first, p.second);
}

template <typename T>
void set_if(py::dict& d, const char* key, const std::optional<T>& value) {
  // Tests for presence, not for the number: a value of 0.0 is written, and an absent one leaves no
  // key rather than None.
  if (value) d[key] = *value;
}

void set_pair_if(py::dict& d, const char* key, const std::optional<flir_sdk::IntPair>& value) {
  if (value) d[key] = pair(*value);
}

}  // namespace

py::dict statistics_dict(const flir_sdk::ImageStatistics& s) {
  py::dict d;
  d["min"] = s.min_temp;
  d["max"] = s.max_temp;
  d["avg"] = s.avg_temp;
  d["std_dev"] = s.std_dev;
  d["hot_spot"] = pair(s.hot_spot);
  d["cold_spot"] = pair(s.cold_spot);
  d["invalid_pixels"] = s.invalid_pixels;
  d["out_of_range_pixels"] = s.out_of_range_pixels;
  return d;
}

py::dict camera_dict(const flir_sdk::CameraInfo& info) {
  py::dict d;
  d["model"] = info.model;
  d["serial"] = info.serial;
  d["lens"] = info.lens;
  d["filter"] = info.filter;
  d["firmware"] = info.firmware;
  d["range_min"] = info.range_min;
  d["range_max"] = info.range_max;
  d["fov"] = info.fov;
  // Cast so that Python gets a float whatever numeric type the record uses.
  d["focal_length"] = static_cast<double>(info.focal_length);
  return d;
}

py::dict parameters_dict(const flir_sdk::ThermalParameters& p) {
  py::dict d;
  d["distance"] = p.distance;
  d["emissivity"] = p.emissivity;
  d["reflected_temp"] = p.reflected_temp;
  d["humidity"] = p.humidity;
  d["atmospheric_temp"] = p.atmospheric_temp;
  d["atmospheric_transmission"] = p.atmospheric_transmission;
  d["ext_optics_temp"] = p.ext_optics_temp;
  d["ext_optics_transmission"] = p.ext_optics_transmission;
  return d;
}

py::dict measurement_dict(const flir_sdk::MeasurementData& m) {
  py::dict d;
  d["mtype"] = m.mtype;
  d["label"] = m.label;
  d["mid"] = m.mid;
  set_if(d, "value", m.value);
  set_if(d, "min_temp", m.min_temp);
  set_if(d, "max_temp", m.max_temp);
  set_if(d, "avg_temp", m.avg_temp);
  set_pair_if(d, "position", m.position);
  set_pair_if(d, "size", m.size);
  // A list that is present but empty gives an empty list; an absent one gives no key.
  if (m.points) {
    py::list points;
    for (const auto& p : *m.points) points.append(pair(p));
    d["points"] = points;
  }
  set_if(d, "delta_value", m.delta_value);
  // The flag is always written, the position only when the record has one, so readers must allow
  // for a missing position key.
  d["has_min_marker"] = m.has_min_marker;
  set_pair_if(d, "min_marker_pos", m.min_marker_pos);
  d["has_max_marker"] = m.has_max_marker;
  set_pair_if(d, "max_marker_pos", m.max_marker_pos);
  return d;
}

}  // namespace quarn_python
