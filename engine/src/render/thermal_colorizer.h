// Colours a thermal frame with a palette, a span and a colour distribution.
// Global distributions go through one 65,536-entry raw -> colour table that
// is rebuilt only when the data (the frame's generation), palette, span or
// distribution change, so a pixel costs one look-up. Per-pixel distributions (DDE, ADE, FSX, LCE)
// filter the frame first. Keeps its caches between calls; one colorizer per
// image, not shared between threads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "render/detail_enhancement.h"
#include "render/distribution_mode.h"
#include "render/palette.h"
#include "render/raw_histogram.h"
#include "render/rgba_image.h"
#include "render/span_bounds.h"
#include "render/thermal_frame.h"
#include "render/tone_curve.h"

namespace quarn::render {

class ThermalColorizer {
 public:
  // Histogram of the frame, rebuilt when its data or table changed.
  const RawHistogram& histogram(const ThermalFrame& frame);

  // `out` becomes width x height.
  void colorize(const ThermalFrame& frame, const Palette& palette, const SpanBounds& span,
                DistributionMode distribution, RgbaImage& out);

  // The palette position colorize gives each raw count of the frame: the
  // curve of a global distribution, or the one a filtering distribution
  // starts from (its filter then moves single pixels off it).
  ToneCurve tone_curve(const ThermalFrame& frame, const SpanBounds& span, DistributionMode distribution);

 private:
  // The frame's generation, never its pixels: two frames may agree at any
  // sample of pixels and differ elsewhere.
  struct DataKey {
    uint64_t generation = 0;
    size_t size = 0;
    friend bool operator==(const DataKey&, const DataKey&) = default;
  };
  struct TableKey {
    const double* table = nullptr;
    uint64_t revision = 0;
    friend bool operator==(const TableKey&, const TableKey&) = default;
  };
  struct LutKey {
    DataKey data;
    TableKey table;
    SpanBounds span;
    std::optional<DistributionMode> distribution;
    std::vector<Rgb8> colors;
    std::optional<Rgb8> below;
    std::optional<Rgb8> above;
    bool operator==(const LutKey&) const = default;
  };

  void refresh_data(const ThermalFrame& frame);
  ToneCurve curve_for(const ThermalFrame& frame, const SpanBounds& span, DistributionMode distribution);
  const std::vector<double>& information(const ThermalFrame& frame);
  void colorize_global(const ThermalFrame& frame, const Palette& palette, const SpanBounds& span,
                       DistributionMode distribution, RgbaImage& out);
  void colorize_per_pixel(const ThermalFrame& frame, const Palette& palette, const SpanBounds& span,
                          DistributionMode distribution, RgbaImage& out);

  DataKey data_key_;
  TableKey table_key_;
  bool has_histogram_ = false;
  RawHistogram histogram_;
  bool has_information_ = false;
  std::vector<double> information_;
  bool has_lut_ = false;
  LutKey lut_key_;
  std::vector<uint32_t> lut_;
  // Working memory of the per-pixel distributions, kept between calls.
  std::vector<double> weights_;
  std::vector<float> positions_;
  DetailBuffers detail_buffers_;
};

}  // namespace quarn::render
