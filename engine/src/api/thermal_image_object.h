// The object behind an ACS_ThermalImage handle: the image and the views of it
// that the interface hands out (they point back at their image; the pointer
// is refreshed every time a view is handed out).
#pragma once

#include "api/image_view_objects.h"
#include "image/thermal_image.h"

struct ACS_ThermalImage_ : quarn::ThermalImage {
  ACS_Scale_ scale_view;
  ACS_Fusion_ fusion_view;
};
