/*
 * Looks up the names of a palette preset, and finds the preset for a palette name read from a
 * file, which may be a path with a .pal ending.
 */
#include "rules/palette_names.h"

#include <algorithm>
#include <string>

namespace quarn::rules {
namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(),
                         [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return out;
}

}  // namespace

const PaletteNames& palette_names(PalettePreset preset) noexcept {
  const auto index = static_cast<size_t>(preset);
  // A preset value outside the table gets the first row, so the reference never points past the
  // table.
  return index < kPaletteNames.size() ? kPaletteNames[index] : kPaletteNames.front();
}

std::optional<PalettePreset> preset_for_stored_palette(std::string_view stored_name) {
  std::string key = lower_ascii(trimmed(stored_name));
  // Case is already folded here, so "\Palettes\Iron.PAL" arrives as "\palettes\iron.pal", is cut
  // to "iron.pal" and then to "iron".
  key.erase(0, key.find_last_of("/\\") + 1);  // npos + 1 is 0
  if (key.ends_with(".pal")) key.resize(key.size() - 4);
  if (key.empty()) return std::nullopt;
  for (const PaletteNames& row : kPaletteNames) {
    if (key == row.stored || (!row.stored_alias.empty() && key == row.stored_alias)) return row.preset;
  }
  return std::nullopt;
}

}  // namespace quarn::rules
