#pragma once
// hotspots: what a survey reports of each image, and the one file that
// holds them all, as GeoJSON (RFC 7946: a FeatureCollection of points,
// longitude first) or as CSV (one row per image).
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "flir_sdk/records.h"
#include "hot_spots.h"
#include "outputs/json_tree.h"
#include "outputs/tiff_metadata.h"

namespace quarn_tool {

struct SurveyedImage {
  std::string file;
  std::optional<std::string> date;  // ISO 8601 with the camera's offset
  std::optional<outputs::GeoPosition> position;
  std::string unit;  // "C", "F" or "K": of every temperature here
  int32_t width = 0;
  int32_t height = 0;
  flir_sdk::ImageStatistics statistics;
  std::optional<double> above;         // --above
  std::optional<size_t> pixels_above;  // with --above
  std::vector<HotSpot> spots;          // hottest first
  outputs::Json parameters;            // as info writes them

  // None when no pixel has a temperature.
  bool has_hot_spot() const { return !std::isnan(statistics.max_temp); }
  // pixels_above as a share of all the image's pixels.
  std::optional<double> area_above_share() const {
    if (!pixels_above) return std::nullopt;
    return static_cast<double>(*pixels_above) / (static_cast<double>(width) * static_cast<double>(height));
  }
};

// Opens `file` with the options' unit and parameters and reads what the
// survey reports. Throws the access layer's errors.
SurveyedImage survey_image(const std::string& file, const Options& options);

std::string survey_geojson(const std::vector<SurveyedImage>& images);
// Columns for `top` spots (spot1_x, spot1_y, spot1_temperature, ...).
std::string survey_csv(const std::vector<SurveyedImage>& images, size_t top);

}  // namespace quarn_tool
