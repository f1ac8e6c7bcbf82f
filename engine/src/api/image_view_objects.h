// Objects behind the ACS_Scale and ACS_Fusion views of an image. They live
// inside the image object and point back at their image.
#pragma once

#include "atlas_c_sdk.h"

struct ACS_Scale_ {
  ACS_ThermalImage* image = nullptr;
};

struct ACS_Fusion_ {
  ACS_ThermalImage* image = nullptr;
};
