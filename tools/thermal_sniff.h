#pragma once
// Telling thermal files from the other files of a folder by their first
// bytes, cheaply enough to run over every file of a survey before the work.
#include <filesystem>

namespace quarn_tool {

// True for an FFF file (.fff, .seq, .csq all start with the FFF magic) and for
// a JPEG whose leading segments hold a FLIR APP1 segment. Reads at most the
// first 256 KiB; an unreadable file is not thermal.
bool looks_like_thermal_file(const std::filesystem::path& path);

}  // namespace quarn_tool
