/*
 * Builds the survey's GeoJSON text: feature() turns each image into one Feature, and
 * survey_geojson() collects them in input order. Missing values are written as null rather than
 * dropped, so every feature carries the same property names.
 */
#include "json_output.h"
#include "survey.h"

namespace quarn_tool {
namespace {

Json optional_number(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json feature(const SurveyedImage& image) {
  // An image without a position keeps a null geometry, so it still appears in the collection with
  // its properties.
  Json geometry = nullptr;
  if (image.position) {
    geometry = Json::object();
    geometry["type"] = "Point";
    geometry["coordinates"] = Json::array({image.position->longitude, image.position->latitude});
  }
  const flir_sdk::ImageStatistics& s = image.statistics;
  Json p = Json::object();
  p["file"] = image.file;
  p["date"] = image.date ? Json(*image.date) : Json(nullptr);
  // Altitude goes among the properties because the coordinates hold just longitude and latitude.
  p["altitude"] = optional_number(image.position ? image.position->altitude : std::nullopt);
  p["width"] = image.width;
  p["height"] = image.height;
  p["unit"] = image.unit;
  p["min"] = s.min_temp;
  p["max"] = s.max_temp;
  p["mean"] = s.avg_temp;
  // Both hot spot properties depend on the same test, so they are null together when the maximum
  // is NaN.
  p["hot_spot"] = image.has_hot_spot() ? Json::array({s.hot_spot.first, s.hot_spot.second}) : Json(nullptr);
  p["hot_spot_temperature"] = image.has_hot_spot() ? Json(s.max_temp) : Json(nullptr);
  p["above"] = optional_number(image.above);
  p["area_above_pixels"] = image.pixels_above ? Json(*image.pixels_above) : Json(nullptr);
  p["area_above_share"] = optional_number(image.area_above_share());
  // Stays an empty array, not null, when there are no spots.
  Json spots = Json::array();
  for (const HotSpot& spot : image.spots)
    spots.push_back(Json{{"x", spot.x}, {"y", spot.y}, {"temperature", spot.temperature}});
  p["spots"] = std::move(spots);
  p["parameters"] = image.parameters;
  Json f = Json::object();
  f["type"] = "Feature";
  f["geometry"] = std::move(geometry);
  f["properties"] = std::move(p);
  return f;
}

}  // namespace

std::string survey_geojson(const std::vector<SurveyedImage>& images) {
  Json collection = Json::object();
  collection["type"] = "FeatureCollection";
  Json features = Json::array();
  for (const SurveyedImage& image : images) features.push_back(feature(image));
  collection["features"] = std::move(features);
  // The whole collection is built before it is turned into text, so memory grows with the number
  // of images.
  return json_text(collection) + '\n';
}

}  // namespace quarn_tool
