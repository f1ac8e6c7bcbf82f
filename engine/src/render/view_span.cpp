/*
 * Decides the limits between which an image is coloured. The reporting path tries the automatic
 * range, the fixed span and the stored span in that order, and may end with nothing. The rendering
 * path takes that answer and falls back on the data's range, then on default bounds, so it has
 * limits to draw with in every case.
 */
#include "render/view_span.h"

namespace quarn::render {

ThermalFrame thermal_frame(const ImageData& data) {
  return ThermalFrame{.raw = data.raw(),
                      .width = data.width(),
                      .height = data.height(),
                      .table = data.temperature_table(),
                      .table_revision = data.table_revision(),
                      .generation = data.generation()};
}

namespace {

std::optional<SpanBounds> data_range(const ImageData& data, ViewSettings& view) {
  const auto frame = thermal_frame(data);
  return data_span(view.colorizer.histogram(frame), TableScale(frame.table));
}

}  // namespace

std::optional<SpanBounds> reported_span(const ImageData& data, ViewSettings& view) {
  if (view.scale.automatic) return data_range(data, view);
  const TableScale scale(data.temperature_table());
  if (const auto& fixed = view.scale.fixed) {
    if (fixed->unit == data.unit()) return span_from_temperatures(fixed->low, fixed->high, scale);
    // The scale is in the image's unit, so other units go through kelvin: 20..30 °C becomes 68..86
    // on a Fahrenheit image.
    const auto low = kelvin_to_unit(unit_to_kelvin(fixed->low, fixed->unit), data.unit());
    const auto high = kelvin_to_unit(unit_to_kelvin(fixed->high, fixed->unit), data.unit());
    return span_from_temperatures(low, high, scale);
  }
  if (const auto stored = data.stored_span(); stored && stored->span > 0.0) {
    // The stored level is the middle of the span: level 15000 with span 4000 gives 13000..17000
    // counts.
    return span_from_raw(stored->level - stored->span / 2.0, stored->level + stored->span / 2.0, scale);
  }
  return std::nullopt;
}

SpanBounds rendering_span(const ImageData& data, ViewSettings& view) {
  if (const auto span = reported_span(data, view)) return *span;
  return data_range(data, view).value_or(SpanBounds{});
}

}  // namespace quarn::render
