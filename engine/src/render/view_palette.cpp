/*
 * Picks the palette of a view: a chosen preset wins, then the palette decoded from the image's
 * record, then iron. The decoded palette is kept in the view, so a look-up may change it.
 */
#include "render/view_palette.h"

#include <algorithm>

#include "render/palette_presets.h"
#include "render/palette_record.h"

namespace quarn::render {
namespace {

const std::optional<Palette>& stored_palette(const ImageData& data, ViewSettings& view) {
  auto& cache = view.stored_palette;
  const auto record = data.palette_record();
  // Comparing the bytes notices a replaced record. The decoded flag is needed because an empty
  // record would match a cache that was never filled.
  if (!cache.decoded || !std::ranges::equal(record, cache.record)) {
    cache.record.assign(record.begin(), record.end());
    cache.palette = decode_palette_record(record);
    cache.decoded = true;
  }
  return cache.palette;
}

}  // namespace

const Palette& current_palette(const ImageData& data, ViewSettings& view) {
  if (view.palette_preset) return preset_palette(*view.palette_preset);
  const auto& stored = stored_palette(data, view);
  return stored ? *stored : preset_palette(PalettePreset::iron);
}

std::optional<std::string> current_palette_name(const ImageData& data, ViewSettings& view) {
  if (view.palette_preset) return preset_palette(*view.palette_preset).name;
  const auto& stored = stored_palette(data, view);
  // No name is given here, although current_palette falls back to iron in the same case.
  if (!stored) return std::nullopt;
  return stored->name;
}

}  // namespace quarn::render
