/*
 * Turns a palette preset into a small gradient strip. The preset's colour table is read from a
 * throwaway image, each pixel column is mapped to a position between two neighbouring stops, and
 * the blend is drawn as a vertical line. An exception while reading leaves the table empty, which
 * the drawing code answers with plain grey.
 */
#include "palette_icon.h"

#include <QIcon>

#include <QColor>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "flir_sdk/thermal_image.h"
#include "thermal_viewer_app.h"

namespace quarn::viewer {
namespace {

using flir_sdk::PalettePreset;

// Integer part of the real-valued interpolation; the result stays within 0..255
// because it lies between two 8-bit stop values.
int interpolate_channel(int low, int high, double fraction) {
  return static_cast<int>(std::trunc(low + (high - low) * fraction));
}

QColor column_color(const std::vector<IconColorStop>& stops, int column, int width) {
  // With 5 stops and a width of 64, column 20 gives t = 20/63 = 0.317 and position 1.27, so stops
  // 1 and 2 are blended at 0.27. The max() avoids a division by zero for a strip one pixel wide.
  const auto last = static_cast<int>(stops.size()) - 1;
  const double t = static_cast<double>(column) / std::max(width - 1, 1);
  const double position = t * last;
  const int lo = static_cast<int>(position);
  // The last column lands exactly on the last stop; without the limit its upper neighbour would be
  // read past the end.
  const int hi = std::min(lo + 1, last);
  const double fraction = position - lo;
  const IconColorStop& a = stops[static_cast<std::size_t>(lo)];
  const IconColorStop& b = stops[static_cast<std::size_t>(hi)];
  return QColor(interpolate_channel(a.red, b.red, fraction), interpolate_channel(a.green, b.green, fraction),
                interpolate_channel(a.blue, b.blue, fraction));
}

}  // namespace

std::vector<IconColorStop> _palette_colors(flir_sdk::PalettePreset preset) {
  std::vector<IconColorStop> stops;
  try {
    flir_sdk::ThermalImage probe = flir_sdk::ThermalImage::create(1, 1);
    probe.set_palette(preset);
    for (const ACS_Rgb& rgb : probe.get_palette_colors()) stops.push_back({rgb.r, rgb.g, rgb.b});
  } catch (const std::exception&) {
    stops.clear();  // no table to show: the icon is grey
  }
  return stops;
}

QPixmap palette_icon_pixmap(flir_sdk::PalettePreset preset, int width, int height) {
  QPixmap pixmap(width, height);
  const auto stops = _palette_colors(preset);
  // An empty table must not reach column_color, where the last index would become -1.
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
    // Both end points belong to the line, so height - 1 is the bottom row.
    painter.drawLine(x, 0, x, height - 1);
  }
  return pixmap;
}

QIcon ThermalViewerApp::_make_palette_icon(flir_sdk::PalettePreset preset, int width, int height) {
  return QIcon(palette_icon_pixmap(preset, width, height));
}

}  // namespace quarn::viewer
