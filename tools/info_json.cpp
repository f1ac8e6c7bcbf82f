#include "info_json.h"

#include <fff_parser/fff_parser.h>

#include <type_traits>

#include "flir_sdk/errors.h"
#include "isotherm_json.h"

namespace quarn_tool {
namespace {

// Runs `read`; a failure is recorded as "SECTION: reason" and gives nothing.
template <typename Read>
auto read_section(const char* section, std::vector<std::string>& failures, Read&& read)
    -> std::optional<std::decay_t<decltype(read())>> {
  try {
    return read();
  } catch (const std::exception& e) {
    failures.push_back(std::string(section) + ": " + e.what());
    return std::nullopt;
  }
}

void write_camera(JsonWriter& json, flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto read = read_section("camera", failures, [&] { return image.get_camera_info(); });
  const std::optional<flir_sdk::CameraInfo> info = read ? *read : std::nullopt;
  if (!info) return json.null();
  json.begin_object();
  json.key("model").value(info->model);
  json.key("serial").value(info->serial);
  json.key("lens").value(info->lens);
  json.key("filter").value(info->filter);
  json.key("firmware").value(info->firmware);
  json.key("range_min").value(info->range_min);
  json.key("range_max").value(info->range_max);
  json.key("fov").value(static_cast<int64_t>(info->fov));
  json.key("focal_length").value(static_cast<double>(info->focal_length));
  json.end_object();
}

void write_parameters(JsonWriter& json, flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto p = read_section("parameters", failures, [&] { return image.get_thermal_parameters(); });
  if (!p) return json.null();
  json.begin_object();
  json.key("distance").value(p->distance);
  json.key("emissivity").value(p->emissivity);
  json.key("reflected_temp").value(p->reflected_temp);
  json.key("humidity").value(p->humidity);
  json.key("atmospheric_temp").value(p->atmospheric_temp);
  json.key("atmospheric_transmission").value(p->atmospheric_transmission);
  json.key("ext_optics_temp").value(p->ext_optics_temp);
  json.key("ext_optics_transmission").value(p->ext_optics_transmission);
  json.end_object();
}

void write_statistics(JsonWriter& json, flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto s = read_section("statistics", failures, [&] { return image.get_statistics(); });
  if (!s) return json.null();
  json.begin_object();
  json.key("min").value(s->min_temp);
  json.key("max").value(s->max_temp);
  json.key("avg").value(s->avg_temp);
  json.key("std_dev").value(s->std_dev);
  json.key("hot_spot").pair(s->hot_spot.first, s->hot_spot.second);
  json.key("cold_spot").pair(s->cold_spot.first, s->cold_spot.second);
  json.key("invalid_pixels").value(static_cast<uint64_t>(s->invalid_pixels));
  json.end_object();
}

void write_gps(JsonWriter& json, flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto read = read_section("gps", failures, [&] { return image.get_gps_info(); });
  const std::optional<flir_sdk::GpsInfo> gps = read ? *read : std::nullopt;
  if (!gps) return json.null();
  json.begin_object();
  json.key("latitude").value(gps->latitude);
  json.key("latitude_ref").value(std::string(gps->latitude_ref ? 1 : 0, gps->latitude_ref));
  json.key("longitude").value(gps->longitude);
  json.key("longitude_ref").value(std::string(gps->longitude_ref ? 1 : 0, gps->longitude_ref));
  json.key("altitude").value(static_cast<double>(gps->altitude));
  json.end_object();
}

void write_fff_records(JsonWriter& json, flir_sdk::ThermalImage& image) {
  json.key("text_annotations").begin_array();
  for (const auto& a : image.get_text_annotations()) {
    json.begin_object();
    json.key("label").value(a.label);
    json.key("value").value(a.value);
    json.end_object();
  }
  json.end_array();
  json.key("meterlink").begin_array();
  for (const auto& r : image.get_meterlink_data()) {
    json.begin_object();
    json.key("description").value(r.description);
    json.key("value").value(r.value);
    json.key("unit").value(r.unit);
    json.key("device").value(r.device);
    json.end_object();
  }
  json.end_array();
}

void optional_number(JsonWriter& json, const char* name, const std::optional<double>& v) {
  if (v) json.key(name).value(*v);
}

void optional_pair(JsonWriter& json, const char* name, const std::optional<flir_sdk::IntPair>& v) {
  if (v) json.key(name).pair(v->first, v->second);
}

}  // namespace

void write_measurement(JsonWriter& json, const flir_sdk::MeasurementData& m) {
  json.begin_object();
  json.key("mtype").value(m.mtype);
  json.key("label").value(m.label);
  json.key("mid").value(m.mid);
  optional_number(json, "value", m.value);
  optional_number(json, "min_temp", m.min_temp);
  optional_number(json, "max_temp", m.max_temp);
  optional_number(json, "avg_temp", m.avg_temp);
  optional_pair(json, "position", m.position);
  optional_pair(json, "size", m.size);
  if (m.points) {
    json.key("points").begin_array();
    for (const auto& [x, y] : *m.points) json.pair(x, y);
    json.end_array();
  }
  optional_number(json, "delta_value", m.delta_value);
  json.key("has_min_marker").value(m.has_min_marker);
  optional_pair(json, "min_marker_pos", m.min_marker_pos);
  json.key("has_max_marker").value(m.has_max_marker);
  optional_pair(json, "max_marker_pos", m.max_marker_pos);
  json.end_object();
}

void write_image_info(JsonWriter& json, const std::string& file, flir_sdk::ThermalImage& image,
                      std::vector<std::string>& failures) {
  json.begin_object();
  json.key("file").value(file);
  json.key("width").value(image.width());
  json.key("height").value(image.height());
  json.key("camera");
  write_camera(json, image, failures);
  json.key("parameters");
  write_parameters(json, image, failures);
  json.key("statistics");
  write_statistics(json, image, failures);
  write_fff_records(json, image);
  json.key("gps");
  write_gps(json, image, failures);
  const auto measurements = read_section("measurements", failures, [&] { return image.get_measurements(); });
  json.key("measurements").begin_array();
  if (measurements) {
    for (const auto& m : *measurements) write_measurement(json, m);
  }
  json.end_array();
  const auto isotherms = read_section("isotherms", failures, [&] {
    return std::pair(image.get_isotherms(),
                     flir_sdk::temperature_unit_from_code(image.get_temperature_unit()));
  });
  json.key("isotherms");
  if (isotherms) {
    write_isotherms(json, isotherms->first, isotherms->second);
  } else {
    json.begin_array();
    json.end_array();
  }
  const auto warnings = read_section("warnings", failures, [&] { return image.warnings(); });
  json.key("warnings").begin_array();
  if (warnings) {
    for (const auto& w : *warnings) json.value(w);
  }
  json.end_array();
  json.end_object();
}

}  // namespace quarn_tool
