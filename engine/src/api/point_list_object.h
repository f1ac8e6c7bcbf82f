// The object behind an ACS_ListPoint handle (polyline vertices).
#pragma once

#include <vector>

#include "atlas_c_sdk.h"

struct ACS_ListPoint_ {
  std::vector<ACS_Point> points;
};
