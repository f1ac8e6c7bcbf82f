// Raw counts <-> object temperature for one set of camera constants and
// object parameters: the Planck curve of the detector, one atmosphere over the
// whole object distance, an external window in front of the camera with its
// own emission, and the reflected surroundings. This is the camera maker's
// measurement formula; it reproduces their desktop software's exports.
// Temperatures are kelvin.
#pragma once

#include "radiometry/calibration.h"
#include "radiometry/object_parameters.h"

namespace quarn {

class RadiometricModel {
 public:
  RadiometricModel(const Calibration& calibration, const ObjectParameters& parameters) noexcept;

  // Object temperature that gives this raw signal; NaN where the signal is
  // outside the Planck curve.
  double raw_to_kelvin(double raw) const noexcept;
  // Raw signal an object at this temperature gives (may leave 0..65535).
  double kelvin_to_raw(double kelvin) const noexcept;
  // Transmission of the air between object and window, 0..1.
  double atmospheric_transmission() const noexcept { return tau_; }

  // Planck pair of the detector.
  double blackbody_signal(double kelvin) const noexcept;
  double blackbody_temperature(double signal) const noexcept;

 private:
  PlanckConstants planck_;
  double tau_ = 1.0;
  // raw = gain * S(T_obj) + offset; raw_to_kelvin inverts it.
  double gain_ = 1.0;
  double offset_ = 0.0;
};

// Transmission of `distance_m` metres of air with the given constants and
// conditions.
double atmospheric_transmission(const AtmosphericConstants& constants, double distance_m,
                                double atmospheric_k, double relative_humidity) noexcept;

}  // namespace quarn
