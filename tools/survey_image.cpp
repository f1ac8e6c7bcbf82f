/*
 * Opens one image with the chosen options and gathers its facts, position, statistics and
 * parameters into a SurveyedImage, reading the full temperature matrix only when a threshold is
 * set or the number of spots asked for is not one.
 */
#include <cmath>

#include "flir_sdk/option_names.h"
#include "image_setup.h"
#include "survey.h"

namespace quarn_tool {
namespace {

// Spots --top keeps apart, as a share of the image's width.
constexpr double kSpotSeparation = 0.05;

}  // namespace

SurveyedImage survey_image(const std::string& file, const Options& options) {
  flir_sdk::ThermalImage image = open_prepared_image(file, options);
  SurveyedImage result;
  result.file = file;
  result.width = image.width();
  result.height = image.height();
  // One unit serves both the letter and the parameters, so the two agree.
  const auto unit = flir_sdk::temperature_unit_from_code(image.get_temperature_unit());
  result.unit = flir_sdk::unit_letter(unit);
  if (const auto date = image.get_date_taken()) result.date = date->to_string();
  result.position = outputs::position_of(outputs::gps_fields(image));
  result.statistics = image.get_statistics();
  result.parameters = outputs::parameters_json(image.get_thermal_parameters(), unit);
  result.above = options.hotspots.above;
  const size_t top = options.hotspots.top;
  const bool has_hot_spot = !std::isnan(result.statistics.max_temp);
  if (top == 1 && !result.above) {
    // The engine's statistics already name it; no matrix needed.
    if (has_hot_spot)
      result.spots.push_back(
          {result.statistics.hot_spot.first, result.statistics.hot_spot.second, result.statistics.max_temp});
    return result;
  }
  // A threshold needs the matrix even for a single spot, because the pixels above it must be
  // counted.
  const flir_sdk::TemperatureMatrix matrix = image.get_temperature_matrix();
  if (result.above) result.pixels_above = pixels_above(matrix, *result.above);
  // The separation scales with the width: 0.05 of 640 pixels is 32.
  result.spots = hottest_spots(matrix, top, kSpotSeparation * result.width, result.above);
  return result;
}

}  // namespace quarn_tool
