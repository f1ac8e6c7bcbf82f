#pragma once
// Runs one read in a temperature unit chosen for that call and puts the
// image's own unit back afterwards, also when the read fails.
#include <optional>

#include "flir_sdk/thermal_image.h"

namespace quarn_python {

template <typename Work>
auto in_unit(flir_sdk::ThermalImage& image, std::optional<flir_sdk::TemperatureUnit> unit, Work&& work) {
  if (!unit) return work();
  struct Restore {
    flir_sdk::ThermalImage& image;
    int32_t code;
    ~Restore() {
      try {
        image.set_temperature_unit(flir_sdk::temperature_unit_from_code(code));
      } catch (...) {
      }
    }
  } restore{image, image.get_temperature_unit()};
  image.set_temperature_unit(*unit);
  return work();
}

}  // namespace quarn_python
