#include "render/palette_record.h"

#include <string>

#include "core/engine_error.h"
#include "io/byte_view.h"

namespace quarn::render {
namespace {

constexpr uint64_t kCountOffset = 0x00;
constexpr uint64_t kAboveOffset = 0x06;
constexpr uint64_t kBelowOffset = 0x09;
constexpr uint64_t kFileNameOffset = 0x30;
constexpr uint64_t kDisplayNameOffset = 0x50;
constexpr uint64_t kNameSize = 32;
constexpr uint64_t kColorsOffset = 0x70;

Rgb8 color_at(const ByteView& view, uint64_t offset) {
  return rgb_from_ycrcb(view.u8_at(offset), view.u8_at(offset + 1), view.u8_at(offset + 2));
}

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// "\\FlashBFS\\system\\iron.pal" -> "iron"
std::string name_from_file_name(const std::string& file_name) {
  auto name = file_name.substr(file_name.find_last_of("/\\") + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pal") == 0) name.resize(name.size() - 4);
  return name;
}

}  // namespace

Rgb8 rgb_from_ycrcb(uint8_t y, uint8_t cr, uint8_t cb) noexcept {
  const double cr_offset = cr - 128.0;
  const double cb_offset = cb - 128.0;
  return Rgb8{clamp_to_byte(y + 1.402 * cr_offset),
              clamp_to_byte(y - 0.344136 * cb_offset - 0.714136 * cr_offset),
              clamp_to_byte(y + 1.772 * cb_offset)};
}

std::optional<Palette> decode_palette_record(std::span<const uint8_t> record) {
  const ByteView view(record);
  if (!view.contains(0, kColorsOffset + 3)) return std::nullopt;
  const uint64_t stored_count = view.u8_at(kCountOffset);
  const uint64_t complete_count = (view.size() - kColorsOffset) / 3;
  const uint64_t count = std::min(stored_count, complete_count);
  if (count == 0) return std::nullopt;

  Palette palette;
  palette.colors.reserve(count);
  for (uint64_t i = 0; i < count; ++i) palette.colors.push_back(color_at(view, kColorsOffset + 3 * i));
  palette.above = color_at(view, kAboveOffset);
  palette.below = color_at(view, kBelowOffset);
  palette.name = trimmed(view.text_at(kDisplayNameOffset, kNameSize));
  if (palette.name.empty())
    palette.name = trimmed(name_from_file_name(view.text_at(kFileNameOffset, kNameSize)));
  return palette;
}

}  // namespace quarn::render
