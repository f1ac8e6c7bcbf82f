// The object behind an ACS_ThermalImage handle. Each concern keeps its state
// in its own member, owned by its own folder:
//   data          - core/: raw counts, records, camera constants, parameters, unit
//   view          - render/: palette, span, distribution, rotation, fusion, colorizer
//   measurements  - measure/: the shapes, read from the file on first use
//   isotherms     - isotherm/: the temperature bands painted over renderings,
//                   read from the file on first use
#pragma once

#include "core/image_data.h"
#include "isotherm/isotherm_collection.h"
#include "measure/collection.h"
#include "render/view_settings.h"

struct ACS_ThermalImage_ {
  quarn::ImageData data;
  quarn::render::ViewSettings view;
  ACS_Measurements_ measurements;
  ACS_Isotherms_ isotherms;
};
