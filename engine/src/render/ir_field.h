// Where the thermal image lies in the visual photo, from the alignment
// record: the IR field of view is a rectangle of (visual size / Real2IR)
// centred on the photo's centre shifted by (OffsetX, OffsetY). Without a
// usable record the IR field covers the whole photo.
#pragma once

#include <optional>

#include "records/pip_alignment.h"
#include "render/rgb.h"
#include "render/rgba_image.h"

namespace quarn::render {

struct IrField {
  double left = 0.0;  // visual pixels
  double top = 0.0;
  double width = 0.0;
  double height = 0.0;
  int ir_width = 0;
  int ir_height = 0;

  double scale_x() const noexcept { return width / ir_width; }  // visual pixels per IR pixel
  double scale_y() const noexcept { return height / ir_height; }
  // The field at visual resolution, at least 1 x 1.
  int output_width() const noexcept;
  int output_height() const noexcept;
};

// `photo_scale` is the decoded photo's size over its stored size (below 1
// when it was decoded scaled down): the record's offsets are in stored pixels.
IrField ir_field(int visual_width, int visual_height, int ir_width, int ir_height,
                 const std::optional<PipAlignment>& alignment, double photo_scale = 1.0) noexcept;

// Bilinear sample at a pixel-centre coordinate (pixel i spans i - 0.5 .. i + 0.5),
// edges repeated.
Rgb8 sample_bilinear(const RgbaImage& image, double x, double y) noexcept;

// The thermal picture resampled over the field at visual resolution.
RgbaImage upsample_to_field(const RgbaImage& thermal, const IrField& field);
// The part of the photo under the field, one output pixel per visual pixel.
RgbaImage crop_field(const RgbaImage& visual, const IrField& field);

}  // namespace quarn::render
