// Point lists handed across the C interface (polyline vertices).
#pragma once

#include <vector>

#include "atlas_c_sdk.h"

struct ACS_ListPoint_ {
  std::vector<ACS_Point> points;
};
