// Which file format a save path asks for, and the path Save As proposes.
#pragma once

#include <QString>

#include "flir_sdk/enums.h"

namespace quarn::viewer {

// FFF for a path ending in ".fff" in any mix of case; JPEG for every other path,
// also one without an extension.
flir_sdk::FileFormat save_format_for_path(const QString& path);

// The path Save As proposes for the open file: the file itself for a still
// image; for frame `frame_index` of a recording, a JPEG beside it named after
// the recording and the frame ("run_000012.jpg"), since a still is saved.
// Empty when no file is open.
QString save_as_proposal(const QString& file_path, bool is_recording, size_t frame_index);

}  // namespace quarn::viewer
