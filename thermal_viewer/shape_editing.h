// The canvas tools' changes to an image's measurement shapes, made through the
// access layer so that values, the table and a later save all see them.
#pragma once

#include <optional>

#include "flir_sdk/thermal_image.h"
#include "shape_geometry.h"

namespace quarn::viewer {

// Adds the shape with the next free standard label of its kind (Sp1, Bx2,
// El1, Pl1) and returns what names it. FLIRSDKError when the engine refuses.
ShapeRef add_shape(flir_sdk::ThermalImage& image, const ShapeGeometry& shape);

// Gives the shape `ref` names the new geometry (same kind). FLIRSDKError
// when the engine refuses; std::invalid_argument for a kind tools cannot move.
void move_shape(flir_sdk::ThermalImage& image, const ShapeRef& ref, const ShapeGeometry& shape);

// Spots, boxes, ellipses, polylines and references can be removed; lines and
// deltas cannot.
bool is_removable(const std::string& mtype);

// False when the image holds no such shape (or the kind cannot be removed).
bool remove_shape(flir_sdk::ThermalImage& image, const ShapeRef& ref);

}  // namespace quarn::viewer
