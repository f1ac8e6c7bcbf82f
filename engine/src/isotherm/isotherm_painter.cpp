/*
 * Paints isotherms by looking up raw counts. paint() checks the sizes, has the tables rebuilt when
 * its key differs, then takes each pixel's count to a set number and from there to a ready colour
 * or a blend. rebuild() tests every count's temperature against the bands, collects the result as
 * a bit mask and asks paint_set() for one set per distinct mask.
 */
#include "isotherm/isotherm_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "base/engine_error.h"
#include "isotherm/isotherm_collection.h"
#include "isotherm/isotherm_conditions.h"
#include "render/rgb.h"

namespace quarn::isotherm {
namespace {

// One entry for each 16-bit value, so a raw count can index the tables without a bounds check.
constexpr size_t kRawCounts = 65536;

TemperatureBand in_unit(TemperatureBand band, TemperatureUnit unit) noexcept {
  band.low = celsius_to_unit(band.low, unit);
  band.high = celsius_to_unit(band.high, unit);
  return band;
}

}  // namespace

// The fills of the marked isotherms in painting order; a solid one hides
// everything before it.
IsothermPainter::PaintSet IsothermPainter::paint_set(const Collection& isotherms,
                                                     const std::vector<uint64_t>& marks) {
  PaintSet set;
  for (size_t i = 0; i < isotherms.items.size(); ++i) {
    // Isotherm 70 is bit 6 of word 1.
    if ((marks[i / 64] >> (i % 64) & 1) == 0) continue;
    if (is_constant(isotherms.items[i]->fill)) set.fills.clear();
    set.fills.push_back(isotherms.items[i]->fill);
  }
  // If any marked fill is solid, the clearing above has left the last solid one in front, so
  // testing the first is enough. front() needs at least one marked isotherm, which rebuild() makes
  // sure of.
  set.constant = is_constant(set.fills.front());
  if (set.constant) {
    // The first fill ignores the colour it is given, so a default will do; the later fills then
    // blend over its result.
    render::Rgb8 color = apply_fill(set.fills.front(), {});
    for (size_t i = 1; i < set.fills.size(); ++i) color = apply_fill(set.fills[i], color);
    set.color = render::pack_rgba(color);
  }
  return set;
}

void IsothermPainter::rebuild(const Collection& isotherms, const render::ThermalFrame& frame,
                              TemperatureUnit unit) {
  std::vector<TemperatureBand> bands;
  for (const auto& item : isotherms.items) bands.push_back(in_unit(band_of(item->type), unit));
  const size_t words = (bands.size() + 63) / 64;

  set_of_raw_.assign(kRawCounts, 0);
  blended_.assign(kRawCounts, Blended{});
  // The placeholder takes index 0, which leaves 0 free to mean "not marked".
  sets_.assign(1, PaintSet{});
  // Which isotherms mark a count, one bit each.
  std::map<std::vector<uint64_t>, uint16_t> known;
  // previous starts with no bits set, which matches set 0, so counts before the first marked one
  // need no look-up.
  std::vector<uint64_t> marks(words), previous(words);
  uint16_t previous_set = 0;
  for (size_t raw = 0; raw < kRawCounts; ++raw) {
    const double t = frame.table[raw];
    // A count without a temperature keeps set 0 and is not painted.
    if (std::isnan(t)) continue;
    bool same = true;
    for (size_t w = 0; w < words; ++w) {
      uint64_t word = 0;
      const size_t end = std::min(bands.size(), 64 * (w + 1));
      for (size_t i = 64 * w; i < end; ++i) word |= uint64_t{bands[i].contains(t)} << (i % 64);
      marks[w] = word;
      same = same && word == previous[w];
    }
    // The table rises with the count, so neighbours almost always share a set.
    if (!same) {
      previous = marks;
      previous_set = 0;
      if (std::any_of(marks.begin(), marks.end(), [](uint64_t w) { return w != 0; })) {
        // The number is the index push_back() will give the new set. At 65,536 sets the cast would
        // yield 0, but the check below throws before that number is used.
        auto [at, added] = known.try_emplace(marks, static_cast<uint16_t>(sets_.size()));
        if (added) {
          if (sets_.size() > std::numeric_limits<uint16_t>::max())
            throw EngineError(ErrorCode::out_of_range, "too many distinct isotherm combinations to paint");
          sets_.push_back(paint_set(isotherms, marks));
        }
        previous_set = at->second;
      }
    }
    set_of_raw_[raw] = previous_set;
  }
}

void IsothermPainter::paint(const Collection& isotherms, const render::ThermalFrame& frame,
                            TemperatureUnit unit, render::RgbaImage& picture) {
  if (isotherms.items.empty()) return;
  const size_t count = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
  // The pixel loop reads all three buffers unchecked, so their sizes are settled first.
  if (picture.width != frame.width || picture.height != frame.height || frame.raw.size() < count ||
      frame.table.size() < kRawCounts)
    throw EngineError(ErrorCode::internal, "isotherms painted over a picture of another size");
  // The addresses are part of the key because two collections or two tables can have the same
  // revision number.
  const Key key{&isotherms, isotherms.revision, frame.table.data(), frame.table_revision, unit};
  if (!built_ || !(key == key_)) {
    // Cleared first so that a rebuild that throws halfway is not taken for a finished one; the
    // next call starts over.
    built_ = false;
    rebuild(isotherms, frame, unit);
    key_ = key;
    built_ = true;
  }
  const uint16_t* raw = frame.raw.data();
  const uint16_t* set_of_raw = set_of_raw_.data();
  uint32_t* pixels = picture.pixels.data();
  for (size_t i = 0; i < count; ++i) {
    const uint16_t s = set_of_raw[raw[i]];
    if (s == 0) continue;
    const PaintSet& set = sets_[s];
    if (set.constant) {
      pixels[i] = set.color;
      continue;
    }
    Blended& memo = blended_[raw[i]];
    // Pixels of one count may still differ in colour, so the result is reused only for the colour
    // it was blended from.
    if (memo.from != pixels[i]) {
      render::Rgb8 color = render::unpack_rgb(pixels[i]);
      for (const IsothermFill& fill : set.fills) color = apply_fill(fill, color);
      memo = Blended{pixels[i], render::pack_rgba(color)};
    }
    pixels[i] = memo.to;
  }
}

}  // namespace quarn::isotherm
