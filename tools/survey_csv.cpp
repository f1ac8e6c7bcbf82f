/*
 * Builds the survey's CSV text in memory: one header row, then one row per image in the order
 * given. The cell() overloads turn JSON values and optionals into cell text, with an empty string
 * for a missing value, and add_row() joins the cells. Header and rows are matched by position
 * alone, so a column added, removed or moved in one must change in the other too.
 */
#include <string_view>

#include "json_output.h"
#include "survey.h"

namespace quarn_tool {
namespace {

// RFC 4180: quoted when it holds a comma, a quote or a line break.
std::string text_cell(std::string_view text) {
  // Text without special characters passes unchanged. Otherwise it is wrapped in quotes and inner
  // quotes are doubled: a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// Numbers with the digits the GeoJSON has; empty when absent or not finite.
std::string cell(const Json& value) {
  if (value.is_null()) return {};
  // Strings skip json_text, which would put JSON quoting into the cell; the CSV quoting rules
  // apply instead.
  if (value.is_string()) return text_cell(value.get<std::string>());
  const std::string text = json_text(value);
  // A value that is not null itself can still be printed as null, and that also becomes an empty
  // cell.
  return text == "null" ? std::string() : text;
}

// Wraps a present value in Json so that it is formatted by the overload above.
template <typename T>
std::string cell(const std::optional<T>& value) {
  return value ? cell(Json(*value)) : std::string();
}

// Does no quoting of its own, so a cell that may hold a comma or a line break must arrive already
// quoted.
void add_row(std::string& out, const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    out += cells[i];
  }
  out += '\n';
}

}  // namespace

// There are 17 fixed columns, then three for each of the `top` spots, then one per parameter; a
// top of 3 gives 17 + 9 = 26 before the parameters.
std::string survey_csv(const std::vector<SurveyedImage>& images, size_t top) {
  std::vector<std::string> header = {"file",
                                     "date",
                                     "longitude",
                                     "latitude",
                                     "altitude",
                                     "unit",
                                     "width",
                                     "height",
                                     "min",
                                     "max",
                                     "mean",
                                     "hot_spot_x",
                                     "hot_spot_y",
                                     "hot_spot_temperature",
                                     "above",
                                     "area_above_pixels",
                                     "area_above_share"};
  for (size_t k = 1; k <= top; ++k)
    for (const char* part : {"_x", "_y", "_temperature"}) header.push_back("spot" + std::to_string(k) + part);
  // Only the names are taken from this default set; its values are not written. Taking them from
  // the same function that fills each image's parameters keeps the two sets of names in step.
  const outputs::Json parameter_names =
      outputs::parameters_json(flir_sdk::ThermalParameters{}, flir_sdk::TemperatureUnit::CELSIUS);
  for (const auto& [name, value] : parameter_names.items()) header.push_back(name);
  std::string out;
  add_row(out, header);
  for (const SurveyedImage& image : images) {
    const flir_sdk::ImageStatistics& s = image.statistics;
    const bool has_hot_spot = image.has_hot_spot();
    const auto& position = image.position;
    // Same order as the fixed header names. An image without a position leaves longitude, latitude
    // and altitude empty, and one without a hot spot leaves its three cells empty, so later
    // columns stay in place.
    std::vector<std::string> row = {text_cell(image.file),
                                    cell(image.date),
                                    position ? cell(Json(position->longitude)) : std::string(),
                                    position ? cell(Json(position->latitude)) : std::string(),
                                    position ? cell(position->altitude) : std::string(),
                                    image.unit,
                                    std::to_string(image.width),
                                    std::to_string(image.height),
                                    cell(Json(s.min_temp)),
                                    cell(Json(s.max_temp)),
                                    cell(Json(s.avg_temp)),
                                    has_hot_spot ? std::to_string(s.hot_spot.first) : std::string(),
                                    has_hot_spot ? std::to_string(s.hot_spot.second) : std::string(),
                                    has_hot_spot ? cell(Json(s.max_temp)) : std::string(),
                                    cell(image.above),
                                    cell(image.pixels_above),
                                    cell(image.area_above_share())};
    // Runs to `top` rather than to the number of spots found: with a top of 3 and one spot, the
    // other six cells are empty. Spots beyond `top` are left out.
    for (size_t k = 0; k < top; ++k) {
      const bool there = k < image.spots.size();
      row.push_back(there ? std::to_string(image.spots[k].x) : std::string());
      row.push_back(there ? std::to_string(image.spots[k].y) : std::string());
      row.push_back(there ? cell(Json(image.spots[k].temperature)) : std::string());
    }
    // Looks values up by name in the header's order; a name the image lacks yields null and so an
    // empty cell.
    for (const auto& [name, value] : parameter_names.items())
      row.push_back(cell(image.parameters.value(name, Json())));
    add_row(out, row);
  }
  return out;
}

}  // namespace quarn_tool
