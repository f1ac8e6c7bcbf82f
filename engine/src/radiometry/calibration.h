// Camera constants of the raw-count <-> temperature conversion, as stored in
// the camera-info record: the Planck curve of the detector and the
// atmospheric absorption model of its spectral band.
#pragma once

namespace quarn {

// Raw signal of a blackbody at T kelvin: S(T) = R1 / (R2 (exp(B / T) - F)) - O.
struct PlanckConstants {
  double r1 = 0.0;
  double b = 0.0;
  double f = 1.0;
  double o = 0.0;
  double r2 = 1.0;
  friend bool operator==(const PlanckConstants&, const PlanckConstants&) = default;
};

// Transmission over d metres with water content h:
// tau = X exp(-sqrt(d/2) (a1 + b1 sqrt(h))) + (1 - X) exp(-sqrt(d/2) (a2 + b2 sqrt(h))).
struct AtmosphericConstants {
  double alpha1 = 0.0;
  double alpha2 = 0.0;
  double beta1 = 0.0;
  double beta2 = 0.0;
  double x = 1.0;
  friend bool operator==(const AtmosphericConstants&, const AtmosphericConstants&) = default;
};

struct Calibration {
  PlanckConstants planck;
  AtmosphericConstants atmosphere;
  friend bool operator==(const Calibration&, const Calibration&) = default;
};

// Camera constants for images and cameras that state none: those of an
// uncooled 7.5-14 um camera (FLIR SC660: R1 21106.77, B 1501, F 1, O -7340,
// R2 0.012545258, and its atmospheric constants).
inline constexpr Calibration kDefaultCalibration{{21106.77, 1501.0, 1.0, -7340.0, 0.012545258},
                                                 {0.006569, 0.01262, -0.002276, -0.00667, 1.9}};

}  // namespace quarn
