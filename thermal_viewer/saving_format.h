// Which file format a save path asks for.
#pragma once

#include <QString>

#include "flir_sdk/enums.h"

namespace quarn::viewer {

// FFF for a path ending in ".fff" in any mix of case; JPEG for every other path,
// also one without an extension.
flir_sdk::FileFormat save_format_for_path(const QString& path);

}  // namespace quarn::viewer
