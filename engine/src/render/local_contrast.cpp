/*
 * Turns raw counts into palette positions by equalising each tile's histogram and blending
 * neighbouring tiles. A first pass over the pixels stores the span curve's position and counts the
 * pixels inside the span per tile; the histograms then become mappings, and a second pass replaces
 * the inside positions with blended mapping values. The second pass recognises inside pixels by
 * the position the first one left, so the order of the steps matters.
 */
#include "render/local_contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarn::render {
namespace {

constexpr int kBins = 256;
constexpr int kMaxTiles = 8;
constexpr int kMinTileSize = 16;
constexpr double kClipFactor = 3.0;

using Mapping = std::array<float, kBins>;

struct Grid {
  int columns;
  int rows;
  double tile_width;
  double tile_height;
};

// One tile per 16 whole pixels of a side, at least 1 and at most 8: 100 x 40 pixels give 6 columns
// and 2 rows of 16.67 x 20 pixels. The fractional sizes let the grid cover the image exactly.
Grid make_grid(int width, int height) {
  Grid grid{std::clamp(width / kMinTileSize, 1, kMaxTiles), std::clamp(height / kMinTileSize, 1, kMaxTiles),
            0, 0};
  grid.tile_width = static_cast<double>(width) / grid.columns;
  grid.tile_height = static_cast<double>(height) / grid.rows;
  return grid;
}

Mapping clipped_equalization(std::array<double, kBins> histogram) {
  Mapping mapping{};
  double total = 0.0;
  for (double h : histogram) total += h;
  if (total <= 0.0) {
    // A tile without a pixel inside the span gets a straight ramp, which avoids a division by zero
    // and gives neighbouring pixels something to blend with.
    for (int b = 0; b < kBins; ++b) mapping[b] = static_cast<float>(b) / (kBins - 1);
    return mapping;
  }
  // 2560 counted pixels have a mean bin of 10 and a limit of 30. The floor of 1 keeps single-pixel
  // bins of a sparse tile whole.
  const double limit = std::max(1.0, kClipFactor * total / kBins);
  double excess = 0.0;
  for (double& h : histogram) {
    if (h > limit) {
      excess += h - limit;
      h = limit;
    }
  }
  double cumulative = 0.0;
  for (int b = 0; b < kBins; ++b) {
    // Spreading the excess evenly keeps the sum at `total`, so the mapping stays within 0..1 and
    // never falls. Half the bin's own count puts a value at the middle of its step.
    const double h = histogram[b] + excess / kBins;
    mapping[b] = static_cast<float>((cumulative + h / 2.0) / total);
    cumulative += h;
  }
  return mapping;
}

}  // namespace

void local_contrast_positions(std::span<const uint16_t> raw, int width, int height,
                              const ToneCurve& span_curve, const SpanBounds& span,
                              std::vector<float>& positions) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  positions.assign(count, 0.0f);
  if (count == 0 || raw.size() < count) return;
  const double span_width = span.raw_high - span.raw_low;
  const auto bin_of = [&](uint16_t value) {
    // Also taken when a bound is NaN: all values then share bin 128.
    if (!(span_width > 0.0)) return kBins / 2;
    return std::clamp(static_cast<int>((value - span.raw_low) / span_width * (kBins - 1) + 0.5), 0,
                      kBins - 1);
  };

  const Grid grid = make_grid(width, height);
  std::vector<std::array<double, kBins>> histograms(static_cast<size_t>(grid.columns) * grid.rows);
  for (auto& h : histograms) h.fill(0.0);
  for (int y = 0; y < height; ++y) {
    const int ty = std::min(static_cast<int>(y / grid.tile_height), grid.rows - 1);
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      const float own = span_curve.at(raw[i]);
      positions[i] = own;
      // The negated test also skips NaN. Such pixels enter no histogram and keep the curve's
      // position.
      if (!(own >= 0.0f && own <= 1.0f)) continue;
      const int tx = std::min(static_cast<int>(x / grid.tile_width), grid.columns - 1);
      histograms[static_cast<size_t>(ty) * grid.columns + tx][bin_of(raw[i])] += 1.0;
    }
  }
  std::vector<Mapping> mappings;
  mappings.reserve(histograms.size());
  for (const auto& h : histograms) mappings.push_back(clipped_equalization(h));

  for (int y = 0; y < height; ++y) {
    // Measured in tile centres: with 20-pixel tiles, y = 29 gives 29.5 / 20 - 0.5 = 0.975, almost
    // entirely tile row 1. Beyond the outermost centres the clamp leaves the edge tile alone in
    // charge.
    const double gy = std::clamp((y + 0.5) / grid.tile_height - 0.5, 0.0, grid.rows - 1.0);
    const int y0 = static_cast<int>(gy);
    const int y1 = std::min(y0 + 1, grid.rows - 1);
    const double fy = gy - y0;
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * width + x;
      if (!(positions[i] >= 0.0f && positions[i] <= 1.0f)) continue;
      const double gx = std::clamp((x + 0.5) / grid.tile_width - 0.5, 0.0, grid.columns - 1.0);
      const int x0 = static_cast<int>(gx);
      const int x1 = std::min(x0 + 1, grid.columns - 1);
      const double fx = gx - x0;
      const int bin = bin_of(raw[i]);
      const auto m = [&](int tx, int ty) {
        return mappings[static_cast<size_t>(ty) * grid.columns + tx][bin];
      };
      const double top = m(x0, y0) + (m(x1, y0) - m(x0, y0)) * fx;
      const double bottom = m(x0, y1) + (m(x1, y1) - m(x0, y1)) * fx;
      positions[i] = static_cast<float>(std::clamp(top + (bottom - top) * fy, 0.0, 1.0));
    }
  }
}

}  // namespace quarn::render
