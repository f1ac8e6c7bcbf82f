// How temperatures spread over the palette. Global modes map each raw count
// to one colour; dde, ade, fsx and lce filter the frame first.
#pragma once

#include <cstdint>

namespace quarn::render {

enum class DistributionMode : int32_t {
  temperature_linear,
  histogram_equalization,
  signal_linear,
  plateau_histogram_eq,
  dde,
  entropy,
  ade,
  fsx,
  lce,
};

}  // namespace quarn::render
