#pragma once
// Telling thermal files from the other files of a folder by their first
// bytes, cheaply enough to run over every file of a survey before the work.
#include <filesystem>

namespace quarn_tool {

enum class SniffedKind {
  thermal,     // an FFF file (.fff, .seq, .csq start with the FFF magic) or a
               // JPEG whose leading segments hold a FLIR APP1 segment
  other,       // readable, but not a thermal file
  unreadable,  // a regular file that could not be opened or read
};

// Reads at most the first 256 KiB. Anything but a regular file is `other`.
SniffedKind sniff_file(const std::filesystem::path& path);

}  // namespace quarn_tool
