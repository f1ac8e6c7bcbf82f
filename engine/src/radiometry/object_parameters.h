// The measuring conditions of one image ("thermal parameters"). Temperatures
// are kelvin, the distance metres, humidity and transmissions fractions 0..1.
#pragma once

namespace quarn {

struct ObjectParameters {
  double emissivity = 0.95;
  double distance_m = 1.0;
  double reflected_k = 293.15;
  double atmospheric_k = 293.15;
  double window_k = 293.15;          // external optics (IR window) temperature
  double window_transmission = 1.0;  // external optics transmission
  double relative_humidity = 0.5;
  friend bool operator==(const ObjectParameters&, const ObjectParameters&) = default;
};

}  // namespace quarn
