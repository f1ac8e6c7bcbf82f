/*
 * Folds the measuring conditions into one gain and one offset in the constructor, so a later
 * conversion needs just one linear step and one Planck evaluation. raw_to_kelvin removes offset
 * and gain before inverting the Planck curve; kelvin_to_raw takes the same steps in reverse.
 * Nothing changes after construction, so new parameters need a new model.
 */
#include "radiometry/radiometric_model.h"

#include <cmath>
#include <limits>

#include "radiometry/temperature_unit.h"

namespace quarn {

double atmospheric_transmission(const AtmosphericConstants& c, double distance_m, double atmospheric_k,
                                double relative_humidity) noexcept {
  const double t = atmospheric_k - kZeroCelsiusInKelvin;
  // The polynomial takes degrees Celsius: at 20 degrees the exponential is about 17.1, so a
  // humidity of 0.5 gives about 8.6.
  const double water =
      relative_humidity * std::exp(1.5587 + 0.06939 * t - 0.00027816 * t * t + 0.00000068455 * t * t * t);
  const double root_distance = std::sqrt(distance_m);
  const double root_water = std::sqrt(water);
  return c.x * std::exp(-root_distance * (c.alpha1 + c.beta1 * root_water)) +
         (1.0 - c.x) * std::exp(-root_distance * (c.alpha2 + c.beta2 * root_water));
}

RadiometricModel::RadiometricModel(const Calibration& calibration, const ObjectParameters& p) noexcept
    : planck_(calibration.planck),
      tau_(quarn::atmospheric_transmission(calibration.atmosphere, p.distance_m, p.atmospheric_k,
                                           p.relative_humidity)) {
  // Object and reflection through the air, the air's own emission, all seen
  // through the window, plus the window's emission; the window reflects
  // nothing (anti-reflective).
  const double e = p.emissivity;
  const double tau_window = p.window_transmission;
  gain_ = e * tau_ * tau_window;
  // The weights of these three terms and gain_ add up to 1, so when object, surroundings, air and
  // window share one temperature, the raw signal is exactly that blackbody's signal.
  offset_ = (1.0 - e) * tau_ * tau_window * blackbody_signal(p.reflected_k) +
            (1.0 - tau_) * tau_window * blackbody_signal(p.atmospheric_k) +
            (1.0 - tau_window) * blackbody_signal(p.window_k);
}

double RadiometricModel::blackbody_signal(double kelvin) const noexcept {
  return planck_.r1 / (planck_.r2 * (std::exp(planck_.b / kelvin) - planck_.f)) - planck_.o;
}

double RadiometricModel::blackbody_temperature(double signal) const noexcept {
  const double argument = planck_.r1 / (planck_.r2 * (signal + planck_.o)) + planck_.f;
  // The negated test also catches NaN. An argument of 1 or less would give a zero or negative
  // logarithm, and a signal of -O divides by zero.
  if (!(argument > 1.0) || !std::isfinite(argument)) return std::numeric_limits<double>::quiet_NaN();
  return planck_.b / std::log(argument);
}

double RadiometricModel::raw_to_kelvin(double raw) const noexcept {
  return blackbody_temperature((raw - offset_) / gain_);
}

double RadiometricModel::kelvin_to_raw(double kelvin) const noexcept {
  return gain_ * blackbody_signal(kelvin) + offset_;
}

}  // namespace quarn
