/*
 * Walks an ImageState and reports it to a FieldVisitor as nested objects and arrays.
 * visit_image_state opens the root object and calls one helper per section, while parameters and
 * measurements go through functions that can also be called alone. Floating-point values pass
 * through Fields, which handles non-finite values and the digits of stored floats; text, integers
 * and booleans go straight to the visitor. The order of the calls is the order of the output, and
 * each begin call must be matched by its end call before the helper returns.
 */
#include "flir_sdk/state_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flir_sdk/sdk_values.h"
#include "flir_sdk/stored_float_text.h"
#include "rules/temperature_units.h"

namespace flir_sdk {
namespace {

// Writes the fields of one object or array; every value goes through here so
// that a value that is not finite becomes null everywhere alike.
class Fields {
 public:
  explicit Fields(FieldVisitor& visitor) : v_(visitor) {}

  // NaN and the infinities keep their key and lose only the value, as JSON has no way to write
  // them.
  void number(std::string_view name, double value) {
    if (std::isfinite(value))
      v_.number(name, value);
    else
      v_.null(name);
  }
  // A number the camera stores as a float, with that float's digits.
  void stored(std::string_view name, double value) { from_text(name, float_text(value)); }
  // A temperature the camera stores as a float in kelvins, in `unit`.
  void stored_temperature(std::string_view name, double value, TemperatureUnit unit) {
    // The value must already be in `unit`. Nothing is converted for output: the unit only lets the
    // digit search turn each candidate text back into kelvins and compare it with the stored
    // float.
    from_text(name, float_temperature_text(value, unit));
  }
  // Written as an array of two unnamed integers, so (12, 34) becomes [12, 34].
  void pair(std::string_view name, const IntPair& p) {
    v_.begin_array(name);
    v_.integer({}, p.first);
    v_.integer({}, p.second);
    v_.end_array();
  }
  // An absent value leaves out the key altogether, whereas a value that is present but not finite
  // still comes out as null.
  template <typename T>
  void optional_number(std::string_view name, const std::optional<T>& value) {
    if (value) number(name, *value);
  }
  void optional_pair(std::string_view name, const std::optional<IntPair>& value) {
    if (value) pair(name, *value);
  }
  FieldVisitor& visitor() { return v_; }

 private:
  // The double nearest to the shortest text, so it is written with its digits.
  void from_text(std::string_view name, const std::string& text) {
    // Empty text means the value was not finite. For the float nearest to 0.95 the search tries 1,
    // then 0.9, then 0.95, which maps back to the same float; strtod then gives the double 0.95
    // instead of 0.949999988079071.
    if (text.empty())
      v_.null(name);
    else
      v_.number(name, std::strtod(text.c_str(), nullptr));
  }

  // Held by reference, so the visitor must outlive this object; the functions here create Fields
  // as a local for one call.
  FieldVisitor& v_;
};

void camera(Fields& f, const ImageState& s) {
  FieldVisitor& v = f.visitor();
  // Returns before begin_object, so a missing camera leaves no object open.
  if (!s.camera) return v.null("camera");
  const CameraInfo& c = *s.camera;
  v.begin_object("camera");
  v.text("model", c.model);
  v.text("serial", c.serial);
  v.text("lens", c.lens);
  v.text("filter", c.filter);
  v.text("firmware", c.firmware);
  f.stored_temperature("range_min", c.range_min, s.unit);
  f.stored_temperature("range_max", c.range_max, s.unit);
  v.integer("fov", c.fov);
  f.stored("focal_length", c.focal_length);
  v.end_object();
}

void parameters(Fields& f, const ImageState& s) {
  if (!s.parameters) return f.visitor().null("parameters");
  visit_parameters(*s.parameters, s.unit, f.visitor());
}

void statistics(Fields& f, const ImageState& s) {
  FieldVisitor& v = f.visitor();
  if (!s.statistics) return v.null("statistics");
  const ImageStatistics& st = *s.statistics;
  v.begin_object("statistics");
  // These go through number, not stored, so they keep all the digits of their doubles.
  f.number("min", st.min_temp);
  f.number("max", st.max_temp);
  f.number("avg", st.avg_temp);
  f.number("std_dev", st.std_dev);
  f.pair("hot_spot", st.hot_spot);
  f.pair("cold_spot", st.cold_spot);
  // The visitor takes signed 64-bit integers, hence the casts on counts here and below.
  v.integer("invalid_pixels", static_cast<int64_t>(st.invalid_pixels));
  v.integer("out_of_range_pixels", static_cast<int64_t>(st.out_of_range_pixels));
  v.end_object();
}

// Writes two independent keys. The palette comes first, so the early return for a missing span
// cannot drop it.
void palette_and_span(Fields& f, const ImageState& s) {
  FieldVisitor& v = f.visitor();
  if (s.palette)
    v.text("palette", *s.palette);
  else
    v.null("palette");
  if (!s.span) return v.null("span");
  v.begin_object("span");
  f.number("low", s.span->first);
  f.number("high", s.span->second);
  v.end_object();
}

void records(Fields& f, const ImageState& s) {
  FieldVisitor& v = f.visitor();
  // Both arrays are opened and closed even when there are no records, so their keys are present
  // either way.
  v.begin_array("text_annotations");
  for (const auto& a : s.text_annotations) {
    v.begin_object({});
    v.text("label", a.label);
    v.text("value", a.value);
    v.end_object();
  }
  v.end_array();
  v.begin_array("meterlink");
  for (const auto& r : s.meterlink) {
    v.begin_object({});
    v.text("description", r.description);
    // Passed on unconverted: the record names its own unit in the next field, and the state's
    // temperature unit plays no part.
    f.number("value", r.value);
    v.text("unit", r.unit);
    v.text("device", r.device);
    v.end_object();
  }
  v.end_array();
}

// Makes a text of one character or none: 'N' gives "N" and a zero char gives an empty text. The
// view points into the caller's buffer, which needs no terminator because the length is explicit,
// but must live as long as the view is used.
std::string_view reference_letter(char ref, char (&buffer)[2]) {
  buffer[0] = ref;
  return std::string_view(buffer, ref ? 1 : 0);
}

void gps(Fields& f, const ImageState& s) {
  FieldVisitor& v = f.visitor();
  if (!s.gps) return v.null("gps");
  const GpsInfo& g = *s.gps;
  // Shared by both reference letters, so the longitude's overwrites the latitude's. A visitor that
  // wants to keep the text must copy it during the call.
  char buffer[2];
  v.begin_object("gps");
  f.number("latitude", g.latitude);
  v.text("latitude_ref", reference_letter(g.latitude_ref, buffer));
  f.number("longitude", g.longitude);
  v.text("longitude_ref", reference_letter(g.longitude_ref, buffer));
  f.stored("altitude", g.altitude);
  v.end_object();
}

const char* blending_name(int32_t blending) {
  switch (blending) {
    case BLENDING_TRANSPARENT:
      return "transparent";
    case BLENDING_FOLLOW_Y:
      return "follow_y";
    case BLENDING_LINKED_Y:
      return "linked_y";
    // Any code other than the three above is reported as solid, including one this switch does not
    // know.
    default:
      return "solid";
  }
}

// The type's values under the field names of the engine's records:
// temperatures in the state's unit, humidity, alarm level and factor in
// percent.
void isotherm_values(Fields& f, const ACS_Isotherm_Type& type, TemperatureUnit unit) {
  // Isotherm temperatures arrive in Celsius and, unlike the camera's and the parameters', are
  // converted here: a cutoff of 25 comes out as 77 for Fahrenheit. The cast goes by numeric value,
  // so the two TemperatureUnit enums must number their units alike.
  const auto temperature = [&](std::string_view name, const ACS_ThermalValue& celsius) {
    f.number(name,
             quarn::rules::celsius_to_unit(celsius.value, static_cast<quarn::rules::TemperatureUnit>(unit)));
  };
  const ACS_Isotherm_TypeValue& v = type.value;
  // The type code decides which member of the value is read, so a new case must read the member
  // that belongs to its code.
  switch (type.type) {
    case ISOTHERM_ABOVE:
      temperature("cutoff", v.above.cutoff);
      break;
    case ISOTHERM_BELOW:
      temperature("cutoff", v.below.cutoff);
      break;
    case ISOTHERM_INTERVAL:
      temperature("min", v.interval.min);
      temperature("max", v.interval.max);
      break;
    case ISOTHERM_HUMIDITY:
      f.number("airHumidity", v.humidity.airHumidity);
      f.number("airHumidityAlarmLevel", v.humidity.airHumidityAlarmLevel);
      temperature("atmosphericTemperature", v.humidity.atmosphericTemperature);
      temperature("dewPointTemperature", v.humidity.dewPointTemperature);
      temperature("thresholdTemperature", v.humidity.thresholdTemperature);
      break;
    case ISOTHERM_INSULATION:
      temperature("indoorAirTemperature", v.insulation.indoorAirTemperature);
      temperature("outdoorAirTemperature", v.insulation.outdoorAirTemperature);
      f.number("insulationFactor", v.insulation.insulationFactor);
      temperature("insulationTemperature", v.insulation.insulationTemperature);
      break;
    // An unknown type adds no values; its entry still gets the id, type name and fill from
    // isotherms().
    default:
      break;
  }
}

void isotherms(Fields& f, const ImageState& s) {
  FieldVisitor& v = f.visitor();
  v.begin_array("isotherms");
  for (const IsothermData& isotherm : s.isotherms) {
    v.begin_object({});
    v.integer("id", static_cast<int64_t>(isotherm.id));
    v.text("type", isotherm_type_name(isotherm.type.type));
    isotherm_values(f, isotherm.type, s.unit);
    // A palette fill has no colour of its own, so the "color" key is written only in the other
    // branch.
    if (isotherm.fill_type == FILLMODE_PALETTE) {
      v.text("fill", "palette");
    } else {
      // Room for '#', six hex digits and the terminator, which fits exactly while each channel is
      // at most 255. For example, 255, 128, 0 gives #FF8000.
      char color[8];
      std::snprintf(color, sizeof color, "#%02X%02X%02X", isotherm.color.r, isotherm.color.g,
                    isotherm.color.b);
      v.text("color", color);
      v.text("fill", blending_name(isotherm.blending));
    }
    v.end_object();
  }
  v.end_array();
}

void text_list(FieldVisitor& v, std::string_view name, const std::vector<std::string>& lines) {
  v.begin_array(name);
  for (const std::string& line : lines) v.text({}, line);
  v.end_array();
}

}  // namespace

// `unit` has to be the unit p already holds its temperatures in. A different one would not rescale
// them, only upset the choice of digits.
void visit_parameters(const ThermalParameters& p, TemperatureUnit unit, FieldVisitor& v,
                      std::string_view name) {
  Fields f(v);
  v.begin_object(name);
  f.stored("distance", p.distance);
  f.stored("emissivity", p.emissivity);
  f.stored_temperature("reflected_temp", p.reflected_temp, unit);
  f.stored("humidity", p.humidity);
  f.stored_temperature("atmospheric_temp", p.atmospheric_temp, unit);
  // Computed from the others in double precision.
  f.number("atmospheric_transmission", p.atmospheric_transmission);
  f.stored_temperature("ext_optics_temp", p.ext_optics_temp, unit);
  f.stored("ext_optics_transmission", p.ext_optics_transmission);
  v.end_object();
}

// Which keys appear depends on the shape: optional members that are not set are skipped, while the
// type, label, id and the two marker flags are always written.
void visit_measurement(const MeasurementData& m, FieldVisitor& visitor, std::string_view name) {
  Fields f(visitor);
  visitor.begin_object(name);
  visitor.text("mtype", m.mtype);
  visitor.text("label", m.label);
  visitor.integer("mid", m.mid);
  f.optional_number("value", m.value);
  f.optional_number("min_temp", m.min_temp);
  f.optional_number("max_temp", m.max_temp);
  f.optional_number("avg_temp", m.avg_temp);
  f.optional_pair("position", m.position);
  f.optional_pair("size", m.size);
  // A list that is present but empty still gives an empty array; only an absent one drops the key.
  // Each point is a nested pair, as in [[1, 2], [3, 4]].
  if (m.points) {
    visitor.begin_array("points");
    for (const IntPair& point : *m.points) f.pair({}, point);
    visitor.end_array();
  }
  f.optional_number("delta_value", m.delta_value);
  visitor.boolean("has_min_marker", m.has_min_marker);
  f.optional_pair("min_marker_pos", m.min_marker_pos);
  visitor.boolean("has_max_marker", m.has_max_marker);
  f.optional_pair("max_marker_pos", m.max_marker_pos);
  visitor.end_object();
}

void visit_image_state(const ImageState& s, FieldVisitor& v) {
  Fields f(v);
  v.begin_object({});
  v.text("file", s.file);
  // These four keys appear only for a recording; for a still image they are left out rather than
  // written as null.
  if (s.recording) {
    v.integer("frames", static_cast<int64_t>(s.recording->frames));
    f.number("frame_rate", s.recording->frame_rate);
    v.integer("frame", static_cast<int64_t>(s.recording->frame));
    v.integer("frames_lost", static_cast<int64_t>(s.recording->frames_lost));
  }
  v.integer("width", s.width);
  v.integer("height", s.height);
  if (s.date_taken)
    v.text("date_taken", s.date_taken->to_string());
  else
    v.null("date_taken");
  camera(f, s);
  parameters(f, s);
  statistics(f, s);
  palette_and_span(f, s);
  records(f, s);
  gps(f, s);
  v.begin_array("measurements");
  // Uses the default empty name, since the shapes are items of an array here.
  for (const MeasurementData& m : s.measurements) visit_measurement(m, v);
  v.end_array();
  isotherms(f, s);
  text_list(v, "warnings", s.warnings);
  v.end_object();
}

}  // namespace flir_sdk
