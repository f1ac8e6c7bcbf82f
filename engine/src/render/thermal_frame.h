// What colouring needs of one thermal image, as plain views.
#pragma once

#include <cstdint>
#include <span>

namespace quarn::render {

struct ThermalFrame {
  std::span<const uint16_t> raw;  // width x height counts, row-major
  int width = 0;
  int height = 0;
  std::span<const double> table;  // 65,536 temperatures in the current unit, NaN = invalid
  uint64_t table_revision = 0;    // changes whenever the table's contents may change
  // Identity of the counts (ImageData::generation): caches built from them
  // are kept while it stays the same. 0 = unknown: nothing is kept.
  uint64_t generation = 0;
};

}  // namespace quarn::render
