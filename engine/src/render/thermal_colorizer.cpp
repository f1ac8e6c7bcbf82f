/*
 * Turns raw counts into coloured pixels and recomputes only what its cache keys show to be stale.
 * Each public call checks the frame and then runs refresh_data, because the histogram it leaves
 * behind supplies the raw range and the weights for curve_for. Distributions accepted by is_global
 * go through a cached colour table; the others filter the frame into one position per pixel and
 * look that up in a short table of palette steps.
 */
#include "render/thermal_colorizer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/engine_error.h"
#include "render/detail_enhancement.h"
#include "render/local_contrast.h"
#include "render/tone_curve.h"

namespace quarn::render {
namespace {

void check_frame(const ThermalFrame& frame) {
  const auto count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  // The raw view may be longer than width x height but not shorter. A negative side makes count
  // meaningless, but the side tests reject it before the size is compared.
  if (frame.width <= 0 || frame.height <= 0 || frame.raw.size() < count) {
    throw EngineError(ErrorCode::no_data, "the image holds no thermal data to render");
  }
  if (frame.table.size() < 65536) throw EngineError(ErrorCode::internal, "temperature table is incomplete");
}

// True where a raw count has the same colour all over the picture. A mode missing from this list
// takes the per-pixel path, so a new global distribution has to be added here.
bool is_global(DistributionMode distribution) noexcept {
  switch (distribution) {
    case DistributionMode::temperature_linear:
    case DistributionMode::signal_linear:
    case DistributionMode::histogram_equalization:
    case DistributionMode::plateau_histogram_eq:
    case DistributionMode::entropy:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ThermalColorizer::refresh_data(const ThermalFrame& frame) {
  const auto count = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height);
  const auto raw = frame.raw.first(count);
  const DataKey data{frame.generation, raw.size()};
  const TableKey table{frame.table.data(), frame.table_revision};
  // Generation 0 cannot prove that the counts are the same, so it rebuilds the histogram on each
  // call. The information weights come from the same counts and are dropped with it.
  if (!has_histogram_ || frame.generation == 0 || !(data == data_key_)) {
    histogram_ = build_raw_histogram(raw, frame.table);
    has_information_ = false;
  } else if (!(table == table_key_)) {
    // The counts are unchanged and only the table differs, so the bins are kept and just the valid
    // range is brought up to date. The information weights also stay, since they are computed
    // without the table.
    update_valid_range(histogram_, frame.table);
  }
  data_key_ = data;
  table_key_ = table;
  has_histogram_ = true;
}

const RawHistogram& ThermalColorizer::histogram(const ThermalFrame& frame) {
  check_frame(frame);
  refresh_data(frame);
  return histogram_;
}

const std::vector<double>& ThermalColorizer::information(const ThermalFrame& frame) {
  // Computed on first use and then kept; refresh_data must have run before, as it clears the flag
  // when the counts change.
  if (!has_information_) {
    information_ = information_weights(frame.raw, frame.width, frame.height);
    has_information_ = true;
  }
  return information_;
}

ToneCurve ThermalColorizer::tone_curve(const ThermalFrame& frame, const SpanBounds& span,
                                       DistributionMode distribution) {
  check_frame(frame);
  refresh_data(frame);
  return curve_for(frame, span, distribution);
}

// Relies on refresh_data having run for this frame, since the curve's ends and the histogram
// weights are read from histogram_.
ToneCurve ThermalColorizer::curve_for(const ThermalFrame& frame, const SpanBounds& span,
                                      DistributionMode distribution) {
  const uint16_t first = histogram_.min_present;
  const uint16_t last = histogram_.max_present;
  switch (distribution) {
    case DistributionMode::temperature_linear:
      return temperature_linear_curve(first, last, frame.table, span);
    case DistributionMode::signal_linear:
    case DistributionMode::fsx:
    case DistributionMode::lce:
      return signal_linear_curve(first, last, frame.table, span);
    case DistributionMode::histogram_equalization:
      count_weights(histogram_, weights_);
      return equalized_curve(first, last, frame.table, span, weights_);
    case DistributionMode::plateau_histogram_eq:
    case DistributionMode::dde:
    case DistributionMode::ade:
      plateau_weights(histogram_, span, weights_);
      return equalized_curve(first, last, frame.table, span, weights_);
    case DistributionMode::entropy:
      // Leaves the switch so that entropy and a value outside the enum share the return below.
      break;
  }
  return equalized_curve(first, last, frame.table, span, information(frame));
}

void ThermalColorizer::colorize(const ThermalFrame& frame, const Palette& palette, const SpanBounds& span,
                                DistributionMode distribution, RgbaImage& out) {
  check_frame(frame);
  if (palette.colors.empty()) throw EngineError(ErrorCode::internal, "palette has no colours");
  refresh_data(frame);
  out.resize(frame.width, frame.height);
  if (is_global(distribution)) {
    colorize_global(frame, palette, span, distribution, out);
  } else {
    colorize_per_pixel(frame, palette, span, distribution, out);
  }
}

void ThermalColorizer::colorize_global(const ThermalFrame& frame, const Palette& palette,
                                       const SpanBounds& span, DistributionMode distribution,
                                       RgbaImage& out) {
  // The key holds copies of the palette's colours, so a palette edited in place is noticed as well
  // as a different one. The data and table keys belong to it because they decide the curve's range
  // and shape.
  LutKey key{data_key_, table_key_, span, distribution, palette.colors, palette.below, palette.above};
  if (!has_lut_ || key.data.generation == 0 || !(key == lut_key_)) {
    const ToneCurve curve = curve_for(frame, span, distribution);
    const uint16_t first = curve.first;
    // Only the entries covered by the curve are written below. The others keep zero or colours of
    // an earlier table, so the curve has to cover each count the frame holds.
    lut_.resize(65536);
    for (size_t i = 0; i < curve.positions.size(); ++i)
      lut_[first + i] = pack_rgba(palette.color_at(curve.positions[i]));
    lut_key_ = std::move(key);
    has_lut_ = true;
  }
  const uint16_t* raw = frame.raw.data();
  uint32_t* pixels = out.pixels.data();
  const uint32_t* lut = lut_.data();
  const size_t count = out.pixels.size();
  // No bounds check is needed: a uint16_t index cannot pass the last of the 65,536 entries.
  for (size_t i = 0; i < count; ++i) pixels[i] = lut[raw[i]];
}

void ThermalColorizer::colorize_per_pixel(const ThermalFrame& frame, const Palette& palette,
                                          const SpanBounds& span, DistributionMode distribution,
                                          RgbaImage& out) {
  const ToneCurve curve = curve_for(frame, span, distribution);
  if (distribution == DistributionMode::lce) {
    local_contrast_positions(frame.raw, frame.width, frame.height, curve, span, positions_);
  } else {
    detail_enhanced_positions(frame.raw, frame.width, frame.height, curve, detail_settings_for(distribution),
                              detail_buffers_, positions_);
  }
  // Positions quantised to 1/4096 of the span: finer than any palette.
  constexpr int kSteps = 4096;
  std::array<uint32_t, kSteps + 1> colors;
  for (int step = 0; step <= kSteps; ++step)
    colors[step] = pack_rgba(palette.color_at(double(step) / kSteps));
  // The same marks as in the tone curves: -1 below the span, 2 above it and NaN for invalid, so
  // both paths ask the palette for the same colours.
  const uint32_t below = pack_rgba(palette.color_at(-1.0));
  const uint32_t above = pack_rgba(palette.color_at(2.0));
  const uint32_t invalid = pack_rgba(palette.color_at(std::nan("")));
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const float position = positions_[i];
    if (position >= 0.0f && position <= 1.0f) {
      // Rounds to the nearest step: 0.25 gives 1024.5 and entry 1024, while 1.0 gives 4096.5 and
      // entry 4096, the last one.
      out.pixels[i] = colors[static_cast<size_t>(position * kSteps + 0.5f)];
    } else {
      // NaN fails each comparison, here and in the test above, and so ends at the invalid colour.
      out.pixels[i] = position > 1.0f ? above : position < 0.0f ? below : invalid;
    }
  }
}

}  // namespace quarn::render
