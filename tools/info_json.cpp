#include "info_json.h"

#include <fff_parser/fff_parser.h>

#include <type_traits>

#include "flir_sdk/errors.h"
#include "float_text.h"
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

flir_sdk::TemperatureUnit unit_of(const flir_sdk::ThermalImage& image) {
  return static_cast<flir_sdk::TemperatureUnit>(image.get_temperature_unit());
}

// A temperature the camera stores as a float in kelvins, in the image's unit.
void stored_temperature(JsonWriter& json, const char* name, double value, flir_sdk::TemperatureUnit unit) {
  json.key(name).number_text(float_temperature_text(value, unit));
}

void stored_float(JsonWriter& json, const char* name, double value) {
  json.key(name).number_text(float_text(value));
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
  stored_temperature(json, "range_min", info->range_min, unit_of(image));
  stored_temperature(json, "range_max", info->range_max, unit_of(image));
  json.key("fov").value(static_cast<int64_t>(info->fov));
  stored_float(json, "focal_length", info->focal_length);
  json.end_object();
}

void write_parameters(JsonWriter& json, flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto p = read_section("parameters", failures, [&] { return image.get_thermal_parameters(); });
  if (!p) return json.null();
  json.begin_object();
  const flir_sdk::TemperatureUnit unit = unit_of(image);
  stored_float(json, "distance", p->distance);
  stored_float(json, "emissivity", p->emissivity);
  stored_temperature(json, "reflected_temp", p->reflected_temp, unit);
  stored_float(json, "humidity", p->humidity);
  stored_temperature(json, "atmospheric_temp", p->atmospheric_temp, unit);
  // Computed from the others in double precision.
  json.key("atmospheric_transmission").value(p->atmospheric_transmission);
  stored_temperature(json, "ext_optics_temp", p->ext_optics_temp, unit);
  stored_float(json, "ext_optics_transmission", p->ext_optics_transmission);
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
  stored_float(json, "altitude", gps->altitude);
  json.end_object();
}

void write_date_taken(JsonWriter& json, flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto read = read_section("date_taken", failures, [&] { return image.get_date_taken(); });
  if (read && *read)
    json.value((*read)->to_string());
  else
    json.null();
}

// The palette and span the file was stored with (as the image shows
// before any change): null when it names no palette or stores no span.
void write_palette_and_span(JsonWriter& json, flir_sdk::ThermalImage& image,
                            std::vector<std::string>& failures) {
  const auto palette = read_section("palette", failures, [&] { return image.get_palette_name(); });
  json.key("palette");
  if (palette && *palette != "unknown")
    json.value(*palette);
  else
    json.null();
  const auto span = read_section("span", failures, [&] { return image.get_scale_range(); });
  json.key("span");
  if (span && !(span->first == 0.0 && span->second == 0.0)) {
    json.begin_object();
    json.key("low").value(span->first);
    json.key("high").value(span->second);
    json.end_object();
  } else {
    json.null();
  }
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
                      std::vector<std::string>& failures, const RecordingFacts* recording) {
  json.begin_object();
  json.key("file").value(file);
  if (recording) {
    json.key("frames").value(static_cast<uint64_t>(recording->frames));
    json.key("frame_rate").value(recording->frame_rate);
    json.key("frame").value(static_cast<uint64_t>(recording->frame));
  }
  json.key("width").value(image.width());
  json.key("height").value(image.height());
  json.key("date_taken");
  write_date_taken(json, image, failures);
  json.key("camera");
  write_camera(json, image, failures);
  json.key("parameters");
  write_parameters(json, image, failures);
  json.key("statistics");
  write_statistics(json, image, failures);
  write_palette_and_span(json, image, failures);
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
