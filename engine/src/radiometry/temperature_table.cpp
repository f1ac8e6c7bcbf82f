/*
 * Evaluates the model once per 16-bit count, so the count itself is the index and a reused vector
 * is fully overwritten.
 */
#include "radiometry/temperature_table.h"

namespace quarn {

void build_temperature_table(const RadiometricModel& model, TemperatureUnit unit,
                             std::vector<double>& table) {
  table.resize(kRawValueCount);
  for (size_t raw = 0; raw < kRawValueCount; ++raw) {
    table[raw] = kelvin_to_unit(model.raw_to_kelvin(static_cast<double>(raw)), unit);
  }
}

}  // namespace quarn
