// Paints an image's isotherms over its coloured thermal picture.
//
// A condition on temperature is a condition on raw counts, since each count
// has one temperature (the image's 65,536-entry table). So the painter keeps
// one table from raw count to the set of isotherms that mark it, rebuilt only
// when the isotherms, the temperature table or the unit change, and a pixel
// costs one look-up; marked pixels are then painted by their set's fills in
// order. A blend that depends on the palette colour is remembered per raw
// count with the colour it was made from, so pixels of one count (all of
// them, for the table-driven distributions) are blended once. Not shared
// between threads.
#pragma once

#include <cstdint>
#include <vector>

#include "isotherm/isotherm_fill.h"
#include "radiometry/temperature_unit.h"
#include "render/rgba_image.h"
#include "render/thermal_frame.h"

namespace quarn::isotherm {

struct Collection;

class IsothermPainter {
 public:
  // `picture` is `frame` coloured pixel for pixel (its size, not rotated).
  // The frame's table is in `unit`.
  void paint(const Collection& isotherms, const render::ThermalFrame& frame, TemperatureUnit unit,
             render::RgbaImage& picture);

 private:
  struct Key {
    const Collection* isotherms = nullptr;
    uint64_t isotherms_revision = 0;
    const double* table = nullptr;
    uint64_t table_revision = 0;
    TemperatureUnit unit = TemperatureUnit::celsius;
    bool operator==(const Key&) const = default;
  };
  // The fills of the isotherms that mark one group of raw counts, in order.
  struct PaintSet {
    std::vector<IsothermFill> fills;  // from the last solid one on
    bool constant = false;
    uint32_t color = 0;  // the packed result when constant
  };

  void rebuild(const Collection& isotherms, const render::ThermalFrame& frame, TemperatureUnit unit);
  static PaintSet paint_set(const Collection& isotherms, const std::vector<uint64_t>& marks);

  bool built_ = false;
  Key key_;
  std::vector<uint16_t> set_of_raw_;  // 0: no isotherm marks the count
  std::vector<PaintSet> sets_;        // sets_[0] is unused
  // Per raw count: the palette colour last blended and the result (an
  // opaque pixel is never 0, so zeroed entries match nothing).
  struct Blended {
    uint32_t from = 0;
    uint32_t to = 0;
  };
  std::vector<Blended> blended_;
};

}  // namespace quarn::isotherm
