// "Is this a thermal file?", told by content, one rule for every layer: the
// engine's choice of reader, the command line's walk through a folder and
// the viewer's stepping through one.
//
// Thermal are an FFF file ("FFF\0" at the start: .fff stills and .seq/.csq
// recordings alike) and a JPEG whose marker segments, walked from SOI, hold
// an APP1 segment starting "FLIR\0" before the image data (SOS) and within
// the first kThermalSearchBytes. Only the first bytes and each segment's
// header are read, so testing a file costs a few small reads whatever its
// size. Whether the data then decodes is the reader's question: a file cut
// off after its first FLIR segment is thermal here and damaged there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "format_core/byte_view.h"

namespace quarn::rules {

// The FLIR segments follow the EXIF and XMP segments, each at most 64 KiB.
inline constexpr uint64_t kThermalSearchBytes = 256 * 1024;

enum class ThermalContent {
  radiometric_jpeg,
  fff,
  other,
};

// Reads up to out.size() bytes at `offset`; returns how many it read (fewer
// only at the end of the file). May throw.
using ReadAt = std::function<size_t(uint64_t offset, std::span<uint8_t> out)>;

// Throws what `read` throws.
ThermalContent thermal_content(const ReadAt& read);
// Of bytes already in memory (only the first kThermalSearchBytes count).
ThermalContent thermal_content(ByteView bytes) noexcept;

enum class ThermalFileTest {
  thermal,
  other,       // not a regular file, or readable and not thermal
  unreadable,  // a regular file that could not be opened or read
};

// The file at `path` (links followed). Never blocks on a FIFO or a device.
ThermalFileTest test_thermal_file(const std::filesystem::path& path) noexcept;

}  // namespace quarn::rules
