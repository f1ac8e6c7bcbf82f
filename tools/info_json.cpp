#include "info_json.h"

#include <fff_parser/fff_parser.h>

#include <cstdlib>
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

// The double nearest to the shortest text of a stored float, so that it is
// written with that text's digits; null for a value that is not finite.
Json number_from_text(const std::string& text) {
  if (text.empty()) return nullptr;
  return std::strtod(text.c_str(), nullptr);
}

// A temperature the camera stores as a float in kelvins, in the image's unit.
Json stored_temperature(double value, flir_sdk::TemperatureUnit unit) {
  return number_from_text(float_temperature_text(value, unit));
}

Json stored_float(double value) {
  return number_from_text(float_text(value));
}

Json pair(const flir_sdk::IntPair& p) {
  return Json::array({p.first, p.second});
}

Json camera(flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto read = read_section("camera", failures, [&] { return image.get_camera_info(); });
  const std::optional<flir_sdk::CameraInfo> info = read ? *read : std::nullopt;
  if (!info) return nullptr;
  const flir_sdk::TemperatureUnit unit = unit_of(image);
  return Json{{"model", info->model},
              {"serial", info->serial},
              {"lens", info->lens},
              {"filter", info->filter},
              {"firmware", info->firmware},
              {"range_min", stored_temperature(info->range_min, unit)},
              {"range_max", stored_temperature(info->range_max, unit)},
              {"fov", static_cast<int64_t>(info->fov)},
              {"focal_length", stored_float(info->focal_length)}};
}

Json parameters(flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto p = read_section("parameters", failures, [&] { return image.get_thermal_parameters(); });
  if (!p) return nullptr;
  const flir_sdk::TemperatureUnit unit = unit_of(image);
  return Json{{"distance", stored_float(p->distance)},
              {"emissivity", stored_float(p->emissivity)},
              {"reflected_temp", stored_temperature(p->reflected_temp, unit)},
              {"humidity", stored_float(p->humidity)},
              {"atmospheric_temp", stored_temperature(p->atmospheric_temp, unit)},
              // Computed from the others in double precision.
              {"atmospheric_transmission", p->atmospheric_transmission},
              {"ext_optics_temp", stored_temperature(p->ext_optics_temp, unit)},
              {"ext_optics_transmission", stored_float(p->ext_optics_transmission)}};
}

Json statistics(flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto s = read_section("statistics", failures, [&] { return image.get_statistics(); });
  if (!s) return nullptr;
  return Json{{"min", s->min_temp},
              {"max", s->max_temp},
              {"avg", s->avg_temp},
              {"std_dev", s->std_dev},
              {"hot_spot", pair(s->hot_spot)},
              {"cold_spot", pair(s->cold_spot)},
              {"invalid_pixels", static_cast<uint64_t>(s->invalid_pixels)}};
}

Json gps(flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto read = read_section("gps", failures, [&] { return image.get_gps_info(); });
  const std::optional<flir_sdk::GpsInfo> gps = read ? *read : std::nullopt;
  if (!gps) return nullptr;
  return Json{{"latitude", gps->latitude},
              {"latitude_ref", std::string(gps->latitude_ref ? 1 : 0, gps->latitude_ref)},
              {"longitude", gps->longitude},
              {"longitude_ref", std::string(gps->longitude_ref ? 1 : 0, gps->longitude_ref)},
              {"altitude", stored_float(gps->altitude)}};
}

Json date_taken(flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto read = read_section("date_taken", failures, [&] { return image.get_date_taken(); });
  if (read && *read) return (*read)->to_string();
  return nullptr;
}

// The palette and span the file was stored with (as the image shows
// before any change): null when it names no palette or stores no span.
void add_palette_and_span(Json& info, flir_sdk::ThermalImage& image, std::vector<std::string>& failures) {
  const auto palette = read_section("palette", failures, [&] { return image.get_palette_name(); });
  info["palette"] = palette && *palette != "unknown" ? Json(*palette) : Json(nullptr);
  const auto span = read_section("span", failures, [&] { return image.get_scale_range(); });
  if (span && !(span->first == 0.0 && span->second == 0.0))
    info["span"] = Json{{"low", span->first}, {"high", span->second}};
  else
    info["span"] = nullptr;
}

void add_fff_records(Json& info, flir_sdk::ThermalImage& image) {
  Json annotations = Json::array();
  for (const auto& a : image.get_text_annotations())
    annotations.push_back(Json{{"label", a.label}, {"value", a.value}});
  info["text_annotations"] = std::move(annotations);
  Json meterlink = Json::array();
  for (const auto& r : image.get_meterlink_data())
    meterlink.push_back(
        Json{{"description", r.description}, {"value", r.value}, {"unit", r.unit}, {"device", r.device}});
  info["meterlink"] = std::move(meterlink);
}

void add_number(Json& object, const char* name, const std::optional<double>& v) {
  if (v) object[name] = *v;
}

void add_pair(Json& object, const char* name, const std::optional<flir_sdk::IntPair>& v) {
  if (v) object[name] = pair(*v);
}

}  // namespace

Json measurement_json(const flir_sdk::MeasurementData& m) {
  Json json{{"mtype", m.mtype}, {"label", m.label}, {"mid", m.mid}};
  add_number(json, "value", m.value);
  add_number(json, "min_temp", m.min_temp);
  add_number(json, "max_temp", m.max_temp);
  add_number(json, "avg_temp", m.avg_temp);
  add_pair(json, "position", m.position);
  add_pair(json, "size", m.size);
  if (m.points) {
    Json points = Json::array();
    for (const auto& point : *m.points) points.push_back(pair(point));
    json["points"] = std::move(points);
  }
  add_number(json, "delta_value", m.delta_value);
  json["has_min_marker"] = m.has_min_marker;
  add_pair(json, "min_marker_pos", m.min_marker_pos);
  json["has_max_marker"] = m.has_max_marker;
  add_pair(json, "max_marker_pos", m.max_marker_pos);
  return json;
}

Json image_info(const std::string& file, flir_sdk::ThermalImage& image, std::vector<std::string>& failures,
                const RecordingFacts* recording) {
  Json info{{"file", file}};
  if (recording) {
    info["frames"] = static_cast<uint64_t>(recording->frames);
    info["frame_rate"] = recording->frame_rate;
    info["frame"] = static_cast<uint64_t>(recording->frame);
    info["frames_lost"] = static_cast<uint64_t>(recording->frames_lost);
  }
  info["width"] = image.width();
  info["height"] = image.height();
  info["date_taken"] = date_taken(image, failures);
  info["camera"] = camera(image, failures);
  info["parameters"] = parameters(image, failures);
  info["statistics"] = statistics(image, failures);
  add_palette_and_span(info, image, failures);
  add_fff_records(info, image);
  info["gps"] = gps(image, failures);
  const auto measurements = read_section("measurements", failures, [&] { return image.get_measurements(); });
  Json measurement_list = Json::array();
  if (measurements)
    for (const auto& m : *measurements) measurement_list.push_back(measurement_json(m));
  info["measurements"] = std::move(measurement_list);
  const auto isotherms = read_section("isotherms", failures, [&] {
    return std::pair(image.get_isotherms(),
                     flir_sdk::temperature_unit_from_code(image.get_temperature_unit()));
  });
  info["isotherms"] = isotherms ? isotherms_json(isotherms->first, isotherms->second) : Json::array();
  const auto warnings = read_section("warnings", failures, [&] { return image.warnings(); });
  Json warning_list = warnings ? Json(*warnings) : Json::array();
  if (recording)
    for (const std::string& line : recording->warnings) warning_list.push_back(line);
  info["warnings"] = std::move(warning_list);
  return info;
}

}  // namespace quarn_tool
