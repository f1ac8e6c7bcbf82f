// Colorizer and renderer objects of the C interface.
#include "api/api_guard.h"
#include "api/render_codes.h"
#include "api/renderer_objects.h"
#include "api/thermal_image_object.h"
#include "atlas_c_sdk.h"
#include "render/color_space.h"
#include "render/palette_presets.h"

using quarn::EngineError;
using quarn::guarded;
using quarn::guarded_void;
using quarn::require;

extern "C" {

// The colorizer keeps a pointer to the image and no copy, so the image must outlive it. The caller
// releases it with ACS_ImageColorizer_free.
ACS_API ACS_ImageColorizer* ACS_ImageColorizer_alloc(ACS_ThermalImage* image) {
  return guarded<ACS_ImageColorizer*>(nullptr,
                                      [&] { return new ACS_ImageColorizer_(require(image, "image")); });
}

ACS_API void ACS_ImageColorizer_free(ACS_ImageColorizer* colorizer) {
  quarn::release(colorizer);
}

// The result is the same object under its base type. It is not freed separately and ends with the
// image colorizer.
ACS_API ACS_Colorizer* ACS_ImageColorizer_asColorizer(ACS_ImageColorizer* colorizer) {
  return guarded<ACS_Colorizer*>(nullptr, [&] { return &require(colorizer, "image colorizer"); });
}

ACS_API ACS_Renderer* ACS_Colorizer_asRenderer(ACS_Colorizer* colorizer) {
  return guarded<ACS_Renderer*>(nullptr, [&] { return &require(colorizer, "colorizer"); });
}

// The setting is stored in the image's view, so it also affects other colorizers of that image and
// saving. A picture already rendered changes only with the next update.
ACS_API void ACS_Colorizer_setAutoScale(ACS_Colorizer* colorizer, bool autoScale) {
  guarded_void([&] { require(colorizer, "colorizer").thermal_image().view.scale.automatic = autoScale; });
}

ACS_API bool ACS_Colorizer_getAutoScale(const ACS_Colorizer* colorizer) {
  return guarded<bool>(false, [&] {
    // Naming the image changes nothing; the interface hands it out non-const.
    return const_cast<ACS_Colorizer&>(require(colorizer, "colorizer")).thermal_image().view.scale.automatic;
  });
}

ACS_API void ACS_Colorizer_setPalettePreset(ACS_Colorizer* colorizer, int32_t preset) {
  guarded_void([&] {
    auto& target = require(colorizer, "colorizer");
    target.thermal_image().view.palette_preset = quarn::palette_preset_from_code(preset);
  });
}

ACS_API void ACS_Renderer_setOutputColorSpace(ACS_Renderer* renderer, int32_t colorSpace) {
  guarded_void([&] {
    auto& target = require(renderer, "renderer");
    const auto space = quarn::color_space_from_code(colorSpace);
    // Two cases are refused: a code without a table entry, and a known space that has no pixel
    // size and so cannot be converted to. The first test must precede the dereference.
    if (!space || quarn::render::bytes_per_pixel(*space) == 0) {
      throw EngineError(quarn::ErrorCode::invalid_argument,
                        "unsupported output colour space " + std::to_string(colorSpace));
    }
    // Reached only with a usable space, so a refused call leaves the previous choice in place.
    target.output_color_space = *space;
  });
}

ACS_API void ACS_Renderer_update(ACS_Renderer* renderer) {
  guarded_void([&] { require(renderer, "renderer").update(); });
}

// Points to the renderer's own buffer, which the next update overwrites; the caller does not free
// it.
ACS_API const ACS_ImageBuffer* ACS_Renderer_getImage(ACS_Renderer* renderer) {
  return guarded<const ACS_ImageBuffer*>(nullptr, [&] {
    auto& target = require(renderer, "renderer");
    if (!target.has_image)
      throw EngineError(quarn::ErrorCode::no_data, "nothing rendered yet: call ACS_Renderer_update first");
    return &target.image;
  });
}

}  // extern "C"
