// Fusion of an image with its embedded visual photo.
#pragma once

#include "core/image_data.h"
#include "render/rgba_image.h"
#include "render/view_settings.h"

namespace quarn::render {

bool has_visual_photo(const ImageData& data) noexcept;

// The decoded photo, decoded on first use and kept. Throws
// EngineError(ErrorCode::no_data) when the file has none.
const RgbaImage& visual_photo(const ImageData& data, ViewSettings& view);

// The picture-in-picture settings in force: as set, else the inset of the
// alignment record clipped to the thermal image, else an empty area.
PipSettings pip_settings(const ImageData& data, const ViewSettings& view);

// The fused picture of the current fusion mode from the coloured thermal
// picture; `out` is left alone in thermal-only mode.
void fuse(const ImageData& data, ViewSettings& view, const RgbaImage& thermal, const SpanBounds& span,
          RgbaImage& out);

}  // namespace quarn::render
