// A radiometric file made by the engine for viewer tests that need no
// sample: every pixel has the same raw count, the surroundings differ from
// the object so that each thermal parameter moves its temperature, and a
// stored span wide enough that such moves change the picture's colours.
#pragma once

#include <QString>

#include "flir_sdk/thermal_image.h"

namespace quarn::viewer::testing {

inline void save_synthetic_image(const QString& path, int width, int height) {
  flir_sdk::ThermalImage image = flir_sdk::ThermalImage::create(width, height);
  image.set_reflected_temperature(-20.0);
  image.set_atmospheric_temperature(0.0);
  image.set_distance(100.0);
  image.set_ext_optics_temperature(-10.0);
  image.set_ext_optics_transmission(0.9);
  image.set_scale_range(-50.0, 100.0);
  image.save(path.toStdString());
}

}  // namespace quarn::viewer::testing
