// Keeping the colour scale beside the picture in step with the image's
// palette, span and unit.
#include "colour_scale.h"
#include "flir_sdk/errors.h"
#include "thermal_viewer_app.h"

namespace quarn::viewer {

void ThermalViewerApp::_update_colour_scale() {
  if (!_colour_scale) return;
  ColourScaleState state;
  state.unit = _current_unit;
  if (_thermal_image) {
    try {
      for (const ACS_Rgb& rgb : _thermal_image->get_palette_colors())
        state.colors.emplace_back(rgb.r, rgb.g, rgb.b);
      std::tie(state.low, state.high) = _thermal_image->get_scale_range();
    } catch (const flir_sdk::FLIRSDKError&) {
      state = ColourScaleState{};  // nothing trustworthy to show
    }
    for (const flir_sdk::IsothermData& isotherm : _thermal_image.state()->isotherms) {
      if (const auto band = isotherm_band(isotherm, _current_unit)) state.bands.push_back(*band);
    }
    if (state.drawable()) {
      try {
        state.positions =
            _thermal_image->get_palette_positions(scale_sample_temperatures(state.low, state.high));
      } catch (const flir_sdk::FLIRSDKError&) {
        state.positions.clear();  // labels then stand linearly in temperature
      }
    }
  }
  _colour_scale->set_state(std::move(state));
}

}  // namespace quarn::viewer
