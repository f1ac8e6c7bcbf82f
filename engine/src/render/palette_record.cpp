/*
 * Reads a palette from a record with fixed offsets: two special colours, two names, then three
 * bytes per table colour. decode_palette_record first checks that the record reaches past the
 * first table colour, which covers every header read too, and limits the count to complete
 * colours. The name is settled before the chroma order, because it selects the preset that both
 * readings of the table are compared with.
 */
#include "render/palette_record.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/engine_error.h"
#include "format_core/byte_view.h"
#include "render/palette_presets.h"
#include "render/ycbcr.h"
#include "rules/palette_names.h"

namespace quarn::render {
namespace {

constexpr uint64_t kCountOffset = 0x00;
constexpr uint64_t kAboveOffset = 0x06;
constexpr uint64_t kBelowOffset = 0x09;
constexpr uint64_t kFileNameOffset = 0x30;
constexpr uint64_t kDisplayNameOffset = 0x50;
// Applies to both names, which therefore fill 0x30 to 0x6F and end where the colours begin.
constexpr uint64_t kNameSize = 32;
constexpr uint64_t kColorsOffset = 0x70;

Rgb8 color_at(const ByteView& view, uint64_t offset) {
  return rgb_from_ycrcb(view.u8_at(offset), view.u8_at(offset + 1), view.u8_at(offset + 2));
}

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but white space becomes empty, which makes the caller fall back to the file
  // name.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// "\\FlashBFS\\system\\iron.pal" -> "iron"
std::string name_from_file_name(const std::string& file_name) {
  // Without a separator find_last_of returns npos, and npos + 1 wraps to 0, so the whole text is
  // kept.
  auto name = file_name.substr(file_name.find_last_of("/\\") + 1);
  // Only a lower-case ending is removed, and a name that is just ".pal" stays as it is.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pal") == 0) name.resize(name.size() - 4);
  return name;
}

std::vector<Rgb8> table_colors(const ByteView& view, uint64_t count, bool chroma_swapped) {
  std::vector<Rgb8> colors;
  colors.reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t at = kColorsOffset + 3 * i;
    const uint8_t second = view.u8_at(at + 1);
    const uint8_t third = view.u8_at(at + 2);
    colors.push_back(chroma_swapped ? rgb_from_ycrcb(view.u8_at(at), third, second)
                                    : rgb_from_ycrcb(view.u8_at(at), second, third));
  }
  return colors;
}

// Sum of channel differences from a reference palette spread over the same span.
long distance_from(const std::vector<Rgb8>& colors, const Palette& reference) {
  long total = 0;
  // At least 1, so a table with a single colour is compared at position 0 instead of dividing by
  // zero.
  const double last = std::max<double>(1.0, static_cast<double>(colors.size() - 1));
  for (size_t i = 0; i < colors.size(); ++i) {
    const Rgb8 expected = reference.color_at(static_cast<double>(i) / last);
    total += std::abs(colors[i].r - expected.r) + std::abs(colors[i].g - expected.g) +
             std::abs(colors[i].b - expected.b);
  }
  return total;
}

}  // namespace

Rgb8 rgb_from_ycrcb(uint8_t y, uint8_t cr, uint8_t cb) noexcept {
  // Ycbcr8 takes Cb before Cr, the reverse of the parameters here.
  return rgb_from_ycbcr(Ycbcr8{y, cb, cr});
}

std::optional<Palette> decode_palette_record(std::span<const uint8_t> record) {
  const ByteView view(record);
  if (!view.contains(0, kColorsOffset + 3)) return std::nullopt;
  const uint64_t stored_count = view.u8_at(kCountOffset);
  const uint64_t complete_count = (view.size() - kColorsOffset) / 3;
  // A record of 412 bytes has room for (412 - 112) / 3 = 100 colours, so a stored count of 200
  // becomes 100.
  const uint64_t count = std::min(stored_count, complete_count);
  if (count == 0) return std::nullopt;

  Palette palette;
  palette.above = color_at(view, kAboveOffset);
  palette.below = color_at(view, kBelowOffset);
  palette.name = trimmed(view.text_at(kDisplayNameOffset, kNameSize));
  if (palette.name.empty())
    palette.name = trimmed(name_from_file_name(view.text_at(kFileNameOffset, kNameSize)));
  palette.colors = table_colors(view, count, false);
  // Some cameras (the T1030sc's recordings) store the table's chroma bytes as
  // (Cb, Cr) while the record's other colours stay (Cr, Cb). Where the name
  // says which palette it is, take the order that looks like it.
  if (const auto preset = rules::preset_for_stored_palette(palette.name)) {
    const Palette& known = preset_palette(*preset);
    auto swapped = table_colors(view, count, true);
    // The swap needs less than half the distance: against 9000 as stored, 4000 swaps and 5000 does
    // not. Near ties, such as grey tables where both chroma bytes are alike, keep the usual order.
    if (2 * distance_from(swapped, known) < distance_from(palette.colors, known)) {
      palette.colors = std::move(swapped);
    }
  }
  return palette;
}

}  // namespace quarn::render
