#include <algorithm>
#include <array>

#include "fff_parser/fff_constants.h"
#include "fff_parser/fff_parser.h"
#include "fff_parser/fff_records.h"
#include "fff_parser/file_bytes.h"
#include "fff_parser/flir_segments.h"

namespace fff_parser {

FlirImageRecords parse_flir_bytes(std::span<const std::uint8_t> file_bytes) {
  // An FFF file is the block itself; searching its pixels for a JPEG marker
  // would find one by chance and lose the records.
  if (file_bytes.size() >= _FFF_MAGIC.size() &&
      std::equal(_FFF_MAGIC.begin(), _FFF_MAGIC.end(), file_bytes.begin()))
    return _parse_fff_records(file_bytes);
  constexpr std::array<std::uint8_t, 2> start_of_image{JPEG_MARKER_PREFIX, JPEG_MARKER_SOI};
  const auto soi =
      std::search(file_bytes.begin(), file_bytes.end(), start_of_image.begin(), start_of_image.end());
  if (soi == file_bytes.end()) return {};
  const std::vector<FlirChunk> chunks =
      _extract_flir_app1_chunks(std::span<const std::uint8_t>(soi, file_bytes.end()));
  const auto block = _reassemble_fff(chunks);
  if (!block) return {};
  return _parse_fff_records(*block);
}

FlirImageRecords parse_flir_image(const std::filesystem::path& path) {
  return parse_flir_bytes(read_file_bytes(path));
}

}  // namespace fff_parser
