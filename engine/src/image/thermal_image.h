// An image as the folders above work with it. Each concern keeps its state
// in its own member, owned by its own folder:
//   data          - core/: raw counts, records, camera constants, parameters, unit
//   view          - render/: palette, span, distribution, rotation, fusion, colorizer
//   measurements  - measure/: the shapes, read from the file on first use
//   isotherms     - isotherm/: the temperature bands painted over renderings,
//                   read from the file on first use
// The C interface's image handle (api/) is this plus the views it hands out.
#pragma once

#include "core/image_data.h"
#include "isotherm/isotherm_collection.h"
#include "measure/collection.h"
#include "render/view_settings.h"

namespace quarn {

struct ThermalImage {
  ThermalImage() = default;
  // The C interface's handle object derives from it and may be owned through it.
  virtual ~ThermalImage() = default;
  ThermalImage(const ThermalImage&) = delete;
  ThermalImage& operator=(const ThermalImage&) = delete;

  ImageData data;
  render::ViewSettings view;
  measure::Collection measurements;
  isotherm::Collection isotherms;
};

}  // namespace quarn
