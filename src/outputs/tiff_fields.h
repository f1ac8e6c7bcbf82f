#pragma once
// Decoded EXIF fields (format_core/exif_fields.h) set into the current
// directory of a TIFF being written, in the form libtiff defines for each
// tag: a field libtiff does not know, or whose value does not fit its
// definition (another kind of value, another fixed count), is left out.
#include <tiffio.h>

#include <vector>

#include "format_core/exif_fields.h"

namespace outputs {

// False when the field was left out or libtiff refused it.
bool set_exif_field(TIFF* tiff, const quarn::ExifField& field);

void set_exif_fields(TIFF* tiff, const std::vector<quarn::ExifField>& fields);

}  // namespace outputs
