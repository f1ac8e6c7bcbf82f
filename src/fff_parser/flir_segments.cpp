/*
 * Runs the format core's scan and join over JPEG bytes, then lets the joined block through only if
 * its size and first bytes fit an FFF block.
 */
#include "fff_parser/flir_segments.h"

#include "fff_parser/fff_constants.h"
#include "format_core/byte_view.h"

namespace fff_parser {

std::vector<FlirChunk> _extract_flir_app1_chunks(std::span<const std::uint8_t> bytes) {
  return quarn::flir_chunks_of(quarn::scan_jpeg_stream(quarn::ByteView(bytes)));
}

// The result owns its bytes, so it may outlive the chunks.
std::optional<std::vector<std::uint8_t>> _reassemble_fff(std::span<const FlirChunk> chunks) {
  std::vector<std::uint8_t> block = quarn::join_flir_chunks(chunks);
  const quarn::ByteView view(block);
  if (view.size() < FFF_HEADER_SIZE || !view.starts_with(_FFF_MAGIC)) return std::nullopt;
  return block;
}

}  // namespace fff_parser
