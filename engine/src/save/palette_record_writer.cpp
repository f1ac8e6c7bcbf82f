/*
 * Lays out a palette as a record: a header with the colour count, limit colours and two names,
 * then the colour table. The original's header is copied first and the known fields are written
 * over it, so the order of these steps matters.
 */
#include "save/palette_record_writer.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "render/ycbcr.h"

namespace quarn {
namespace {

// The fields adjoin: 0x30 + 32 = 0x50 and 0x50 + 32 = 0x70, so a name longer than its field would
// run into the next.
constexpr size_t kTableOffset = 0x70;
constexpr size_t kMaxColors = 224;
constexpr size_t kFileNameOffset = 0x30;
constexpr size_t kDisplayNameOffset = 0x50;
constexpr size_t kNameSize = 32;

// Stored in the order Y, Cr, Cb.
void put_color(std::vector<uint8_t>& out, size_t at, render::Rgb8 c) {
  const render::Ycbcr8 v = render::ycbcr_from_rgb(c);
  out[at] = v.y;
  out[at + 1] = v.cr;
  out[at + 2] = v.cb;
}

void put_name(std::vector<uint8_t>& out, size_t at, const std::string& name) {
  // At most 31 characters are kept and the rest is zeroed, which ends the name and clears the
  // original's.
  for (size_t i = 0; i < kNameSize; ++i) out[at + i] = i + 1 < kNameSize && i < name.size() ? name[i] : 0;
}

}  // namespace

std::vector<uint8_t> encode_palette_record(const render::Palette& palette,
                                           std::span<const uint8_t> original) {
  size_t count = std::min(palette.colors.size(), kMaxColors);
  std::vector<uint8_t> out(kTableOffset + 3 * count, 0);
  std::copy_n(original.begin(), std::min(original.size(), kTableOffset), out.begin());
  out[0] = static_cast<uint8_t>(count);
  out[1] = 0;
  put_color(out, 0x06, palette.above.value_or(palette.colors.back()));
  put_color(out, 0x09, palette.below.value_or(palette.colors.front()));
  put_name(out, kFileNameOffset, palette.name);
  std::string display = palette.name;
  if (!display.empty()) display[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(display[0])));
  put_name(out, kDisplayNameOffset, display);
  for (size_t i = 0; i < count; ++i) {
    // Maps first to first and last to last: of 256 colours, entry 100 takes 100 * 255 / 223 = 114
    // and entry 223 takes 255. Up to 224 colours are copied one to one; a single colour avoids
    // dividing by zero.
    size_t source = count > 1 ? i * (palette.colors.size() - 1) / (count - 1) : 0;
    put_color(out, kTableOffset + 3 * i, palette.colors[source]);
  }
  return out;
}

}  // namespace quarn
