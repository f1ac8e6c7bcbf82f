// Objects behind the ACS_Renderer, ACS_Colorizer and ACS_ImageColorizer
// handles. They form one chain: an image colorizer is a colorizer, which is
// a renderer, so the as*-casts of the C interface are plain upcasts.
//
// A renderer produces an RGBA picture on update() and keeps it, converted
// to its output colour space, until the next update. A colorizer colours a
// thermal image with that image's view settings (palette, span, auto scale,
// distribution, fusion, rotation); other engine parts (a live stream) can
// derive their own colorizer from ACS_Colorizer_ by naming the image.
#pragma once

#include <cstdint>

#include "api/image_buffer_object.h"
#include "atlas_c_sdk.h"
#include "render/rgba_image.h"

struct ACS_Renderer_ {
  virtual ~ACS_Renderer_() = default;

  // Renders anew; throws EngineError when nothing can be rendered, and then
  // keeps the previous picture.
  void update();

  quarn::render::ColorSpace output_color_space = quarn::render::ColorSpace::rgba;
  bool has_image = false;
  ACS_ImageBuffer_ image;

 protected:
  virtual void render_rgba(quarn::render::RgbaImage& out) = 0;

 private:
  quarn::render::RgbaImage picture_;
};

struct ACS_Colorizer_ : ACS_Renderer_ {
  // The image whose settings and data are used; throws when there is none.
  virtual ACS_ThermalImage& thermal_image() = 0;

 protected:
  void render_rgba(quarn::render::RgbaImage& out) override;
};

struct ACS_ImageColorizer_ final : ACS_Colorizer_ {
  explicit ACS_ImageColorizer_(ACS_ThermalImage& target) : image(&target) {}
  ACS_ThermalImage& thermal_image() override { return *image; }

  ACS_ThermalImage* image;
};
