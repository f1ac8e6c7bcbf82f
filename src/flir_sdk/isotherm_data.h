#pragma once
// One isotherm of an image as the SDK holds it, for listing (get_isotherms).
#include <atlas_c_sdk.h>

#include <cstddef>
#include <cstdint>

namespace flir_sdk {

struct IsothermData {
  size_t id = 0;
  // Type code (ISOTHERM_ABOVE, ...) and its values as the SDK completed them
  // (derived temperatures filled), degrees Celsius.
  ACS_Isotherm_Type type{};
  int32_t fill_type = 0;  // FILLMODE_BLENDED_COLOR or FILLMODE_PALETTE
  int32_t blending = 0;   // BLENDING_SOLID, ... (blended colour fills)
  ACS_Rgb color{};        // the fill colour as RGB (blended colour fills)
};

}  // namespace flir_sdk
