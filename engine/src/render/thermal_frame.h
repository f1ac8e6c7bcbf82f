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
};

}  // namespace quarn::render
