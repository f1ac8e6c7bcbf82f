#include "palette_icon.h"

#include <QIcon>

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "thermal_viewer_app.h"

namespace quarn::viewer {
namespace {

using flir_sdk::PalettePreset;
using Stops = std::vector<IconColorStop>;

const std::map<PalettePreset, Stops>& palette_colors_table() {
  static const std::map<PalettePreset, Stops> table = {
      {PalettePreset::ARCTIC, {{30, 0, 100}, {0, 80, 200}, {0, 200, 230}, {200, 255, 255}}},
      {PalettePreset::BLACKHOT, {{255, 255, 255}, {128, 128, 128}, {0, 0, 0}}},
      {PalettePreset::BW, {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
      {PalettePreset::COLDEST, {{0, 0, 80}, {0, 100, 200}, {150, 150, 150}, {200, 200, 200}}},
      {PalettePreset::COLOR_WHEEL_REDHOT,
       {{0, 0, 0}, {120, 0, 160}, {200, 0, 0}, {255, 200, 0}, {255, 255, 255}}},
      {PalettePreset::COLOR_WHEEL_12,
       {{0, 0, 100}, {0, 180, 180}, {0, 200, 0}, {255, 255, 0}, {255, 0, 0}, {255, 0, 255}}},
      {PalettePreset::COLOR_WHEEL_6,
       {{0, 0, 150}, {0, 200, 200}, {0, 200, 0}, {255, 255, 0}, {255, 100, 0}, {200, 0, 0}}},
      {PalettePreset::DOUBLE_RAINBOW2,
       {{0, 0, 0},
        {0, 0, 200},
        {0, 200, 0},
        {255, 255, 0},
        {255, 0, 0},
        {0, 0, 200},
        {0, 200, 0},
        {255, 255, 0}}},
      {PalettePreset::HOTTEST, {{200, 200, 200}, {150, 150, 150}, {200, 100, 0}, {255, 0, 0}}},
      {PalettePreset::IRON,
       {{0, 0, 0}, {40, 0, 80}, {160, 0, 60}, {255, 120, 0}, {255, 255, 0}, {255, 255, 255}}},
      {PalettePreset::LAVA, {{0, 0, 0}, {100, 0, 0}, {200, 60, 0}, {255, 200, 0}, {255, 255, 200}}},
      {PalettePreset::RAINBOW, {{0, 0, 180}, {0, 180, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}}},
      {PalettePreset::RAIN_HC,
       {{0, 0, 0}, {0, 0, 200}, {0, 200, 200}, {0, 200, 0}, {255, 255, 0}, {255, 0, 0}, {255, 255, 255}}},
      {PalettePreset::WHITEHOT, {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}}},
  };
  return table;
}

// Integer part of the real-valued interpolation; the result stays within 0..255
// because it lies between two 8-bit stop values.
int interpolate_channel(int low, int high, double fraction) {
  return static_cast<int>(std::trunc(low + (high - low) * fraction));
}

QColor column_color(std::span<const IconColorStop> stops, int column, int width) {
  const auto last = static_cast<int>(stops.size()) - 1;
  const double t = static_cast<double>(column) / std::max(width - 1, 1);
  const double position = t * last;
  const int lo = static_cast<int>(position);
  const int hi = std::min(lo + 1, last);
  const double fraction = position - lo;
  const IconColorStop& a = stops[static_cast<std::size_t>(lo)];
  const IconColorStop& b = stops[static_cast<std::size_t>(hi)];
  return QColor(interpolate_channel(a.red, b.red, fraction), interpolate_channel(a.green, b.green, fraction),
                interpolate_channel(a.blue, b.blue, fraction));
}

}  // namespace

std::span<const IconColorStop> _palette_colors(flir_sdk::PalettePreset preset) {
  const auto& table = palette_colors_table();
  const auto found = table.find(preset);
  if (found == table.end()) {
    return {};
  }
  return found->second;
}

QPixmap palette_icon_pixmap(flir_sdk::PalettePreset preset, int width, int height) {
  QPixmap pixmap(width, height);
  const auto stops = _palette_colors(preset);
  if (stops.size() < 2) {
    pixmap.fill(QColor(128, 128, 128));
    return pixmap;
  }
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int x = 0; x < width; ++x) {
    QPen pen(column_color(stops, x, width));
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(x, 0, x, height - 1);
  }
  return pixmap;
}

QIcon ThermalViewerApp::_make_palette_icon(flir_sdk::PalettePreset preset, int width, int height) {
  return QIcon(palette_icon_pixmap(preset, width, height));
}

}  // namespace quarn::viewer
