// Glue between an image and its isotherms: the collection is filled from the
// file's isotherm record on first use, painted over every rendering and
// written back when saving.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/image_data.h"
#include "isotherm/isotherm_collection.h"
#include "render/rgba_image.h"
#include "render/thermal_frame.h"

namespace quarn::isotherm {

// The collection, loaded from `data`'s isotherm record when it was not yet.
Collection& loaded(Collection& collection, const ImageData& data);

// Empties the collection for a newly opened file (the next use loads again).
void forget(Collection& collection);

// Paints the isotherms over `picture`, the colouring of `frame` (thermal size).
void paint_isotherms(Collection& collection, const ImageData& data, const render::ThermalFrame& frame,
                     render::RgbaImage& picture);

// What saving does with the isotherm record: nothing when the isotherms did
// not change since the file was read; else the new record, or an empty one
// meaning "remove the stored record".
std::optional<std::vector<uint8_t>> record_for_save(const Collection& collection);

}  // namespace quarn::isotherm
