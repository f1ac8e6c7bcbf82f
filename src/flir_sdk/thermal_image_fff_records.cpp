// The text annotations and MeterLink readings of ThermalImage. A still
// keeps what the access layer parsed from its file's bytes at open
// (image_file.h); a recording's frame, whose bytes the access layer never
// reads, takes the records of the frame it holds from the engine. Both are
// decoded by the same record decoders.
#include <iterator>
#include <span>
#include <vector>

#include "fff_parser/fff_constants.h"
#include "fff_parser/meterlink_decoder.h"
#include "fff_parser/text_info_decoder.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

// Decodes every record of `type` the engine holds for `image`, in directory
// order, and joins what `decode` finds in each.
template <typename Item, typename Decode>
std::vector<Item> decoded_records(const ACS_ThermalImage* image, uint16_t type, Decode decode) {
  std::vector<Item> items;
  if (image == nullptr) return items;
  std::vector<uint8_t> bytes;
  for (size_t index = 0;; ++index) {
    const size_t length = sdk().ACS_ThermalImage_getRecordData(image, type, index, nullptr, 0);
    if (length == 0) break;
    bytes.resize(length);
    sdk().ACS_ThermalImage_getRecordData(image, type, index, bytes.data(), bytes.size());
    auto found = decode(std::span<const uint8_t>(bytes), uint64_t{0}, uint64_t{length});
    items.insert(items.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  }
  return items;
}

}  // namespace

std::vector<fff_parser::TextAnnotation> ThermalImage::get_text_annotations() {
  if (_file_facts.container) return _file_facts.text_annotations;
  return decoded_records<fff_parser::TextAnnotation>(_ptr, fff_parser::_REC_TEXT_INFO,
                                                     fff_parser::_parse_text_info);
}

std::vector<fff_parser::MeterLinkReading> ThermalImage::get_meterlink_data() {
  if (_file_facts.container) return _file_facts.meterlink;
  return decoded_records<fff_parser::MeterLinkReading>(_ptr, fff_parser::_REC_METERLINK,
                                                       fff_parser::_parse_meterlink);
}

}  // namespace flir_sdk
