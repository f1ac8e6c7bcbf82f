// FLIR APP1 segments of a radiometric JPEG: finding them and joining their
// payloads into the FFF block, with the format core's one join rule.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "format_core/flir_app1.h"

namespace fff_parser {

// One piece of the FFF block: index, last index and payload. The payload
// points into the scanned bytes, which must outlive the chunk.
using FlirChunk = quarn::FlirChunk;

// Scans JPEG bytes (from the start-of-image marker on) for FLIR APP1 segments
// and returns their chunks in file order. The scan runs on past an
// end-of-image marker to the end of the data.
std::vector<FlirChunk> _extract_flir_app1_chunks(std::span<const std::uint8_t> data);

// Joins the chunks by quarn::join_flir_chunks: in index order when the index
// bytes are consistent, otherwise in file order. None when there are no
// chunks, or the result is shorter than the FFF header or lacks the FFF magic.
std::optional<std::vector<std::uint8_t>> _reassemble_fff(std::span<const FlirChunk> chunks);

}  // namespace fff_parser
