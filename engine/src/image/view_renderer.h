// The whole picture of an image with every view setting: coloured thermal
// image, fused with the visual photo where the fusion mode asks for it,
// rotated. Isotherms are painted over the thermal colours before fusion, so
// every view shows them. Thermal size in thermal-only mode, the fused size
// otherwise.
// Used by the renderer objects of the C interface and by saving (preview).
#pragma once

#include "core/image_data.h"
#include "isotherm/isotherm_collection.h"
#include "render/rgba_image.h"
#include "render/view_settings.h"

namespace quarn::render {

// Throws EngineError(ErrorCode::no_data) for an image without thermal data.
void render_view(const ImageData& data, ViewSettings& view, isotherm::Collection& isotherms, RgbaImage& out);

}  // namespace quarn::render
