/*
 * Walks the block's directory and hands each record of a decoded type to its decoder, moving what
 * comes back onto the end of one of two lists. Several records of one type therefore add up, and a
 * block without such records gives two empty lists.
 */
#include "fff_parser/fff_records.h"

#include "fff_parser/fff_constants.h"
#include "fff_parser/fff_directory.h"
#include "fff_parser/meterlink_decoder.h"
#include "fff_parser/text_info_decoder.h"

namespace fff_parser {

FlirImageRecords _parse_fff_records(std::span<const std::uint8_t> block) {
  const ByteView view(block);
  FlirImageRecords records;
  auto& [annotations, readings] = records;
  for (const FffDirectoryEntry& entry : _parse_fff_directory(block)) {
    // A range outside the block costs this one entry; the entries after it are still decoded.
    if (!view.contains(entry.offset, entry.length)) continue;
    if (entry.type == _REC_TEXT_INFO) {
      auto found = _parse_text_info(block, entry.offset, entry.length);
      annotations.insert(annotations.end(), std::make_move_iterator(found.begin()),
                         std::make_move_iterator(found.end()));
    } else if (entry.type == _REC_METERLINK) {
      auto found = _parse_meterlink(block, entry.offset, entry.length);
      readings.insert(readings.end(), std::make_move_iterator(found.begin()),
                      std::make_move_iterator(found.end()));
    }
  }
  return records;
}

}  // namespace fff_parser
