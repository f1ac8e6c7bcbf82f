// Palette of an image: presets and the palette stored in the file.
#include <string>
#include <vector>

#include "api/api_guard.h"
#include "api/render_codes.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "render/palette_presets.h"
#include "render/view_palette.h"

struct ACS_Palette_ {
  std::string name;
  std::vector<quarn::render::Rgb8> colors;  // the table the image is coloured with
};

using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

extern "C" {

ACS_API void ACS_ThermalImage_setPalettePreset(ACS_ThermalImage* image, int32_t preset) {
  guarded_void([&] {
    auto& target = require(image, "image");
    target.view.palette_preset = quarn::palette_preset_from_code(preset);
  });
}

// The palette in force: the chosen preset's name, else the file's own
// palette name; NULL (with success) when the file stores no palette and no
// preset was chosen.
ACS_API ACS_Palette* ACS_ThermalImage_getPalette(const ACS_ThermalImage* image) {
  return guarded<ACS_Palette*>(nullptr, [&]() -> ACS_Palette* {
    // The view keeps a decoding cache; reading the palette changes no setting.
    auto& target = const_cast<ACS_ThermalImage&>(require(image, "image"));
    const auto name = quarn::render::current_palette_name(target.data, target.view);
    if (!name) return nullptr;
    return new ACS_Palette_{*name, quarn::render::current_palette(target.data, target.view).colors};
  });
}

ACS_API const char* ACS_Palette_getName(const ACS_Palette* palette) {
  return guarded<const char*>(nullptr, [&] { return require(palette, "palette").name.c_str(); });
}

ACS_API size_t ACS_Palette_getColorCount(const ACS_Palette* palette) {
  return guarded<size_t>(0, [&] { return require(palette, "palette").colors.size(); });
}

ACS_API ACS_Rgb ACS_Palette_getColor(const ACS_Palette* palette, size_t index) {
  return guarded<ACS_Rgb>(ACS_Rgb{0, 0, 0}, [&] {
    const auto& colors = require(palette, "palette").colors;
    if (index >= colors.size())
      throw quarn::EngineError(quarn::ErrorCode::out_of_range, "palette colour index out of range");
    const quarn::render::Rgb8 color = colors[index];
    return ACS_Rgb{color.r, color.g, color.b};
  });
}

ACS_API void ACS_Palette_free(ACS_Palette* palette) {
  quarn::release(palette);
}

}  // extern "C"
