/*
 * Fills a collection from the image's measurement record once, and wraps the image's temperatures
 * and unit conversions as functions for the shape calculations.
 */
#include "measure/image_measurements.h"

#include "records/measurement_record.h"

namespace quarn::measure {

Collection& measurements_of(Collection& collection, const ImageData& data) {
  // Set on every call, loaded or not, so the pointer follows the data passed in.
  collection.data = &data;
  if (!collection.loaded)
    load_tools(collection, records::decode_measurement_record(data.measurement_record()));
  return collection;
}

TemperatureGrid grid_of(const ImageData& data) {
  TemperatureGrid grid;
  grid.width = data.width();
  grid.height = data.height();
  // The functions hold a reference, so the grid must not outlive the image data.
  grid.at = [&data](int32_t x, int32_t y) { return data.temperature_at(x, y); };
  grid.from_kelvin = [&data](double kelvin) { return kelvin_to_unit(kelvin, data.unit()); };
  grid.to_kelvin = [&data](double value) { return unit_to_kelvin(value, data.unit()); };
  return grid;
}

}  // namespace quarn::measure
