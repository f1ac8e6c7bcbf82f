/*
 * Fills the collection from the image's isotherm record on first use, paints it and decides what a
 * save does with the record. Painting goes through loaded() first, while record_for_save() takes
 * the collection as it finds it, so one that was never loaded leaves the stored record alone.
 */
#include "isotherm/image_isotherms.h"

#include "isotherm/isotherm_record.h"

namespace quarn::isotherm {

Collection& loaded(Collection& collection, const ImageData& data) {
  if (collection.loaded) return collection;
  const FffRecord* record = data.fff().find(kIsothermRecordType);
  load(collection, record != nullptr ? decode_isotherm_record(record->bytes) : std::vector<Isotherm>{});
  return collection;
}

void forget(Collection& collection) {
  // clear() sets modified when it removes items, so it has to run before the flags are reset
  // below.
  clear(collection);
  collection.next_id = 1;
  collection.loaded = false;
  collection.modified = false;
}

void paint_isotherms(Collection& collection, const ImageData& data, const render::ThermalFrame& frame,
                     render::RgbaImage& picture) {
  loaded(collection, data);
  collection.painter.paint(collection, frame, data.unit(), picture);
}

std::optional<std::vector<uint8_t>> record_for_save(const Collection& collection) {
  if (!collection.loaded || !collection.modified) return std::nullopt;
  if (collection.items.empty()) return std::vector<uint8_t>{};
  return encode_isotherm_record(collection);
}

}  // namespace quarn::isotherm
