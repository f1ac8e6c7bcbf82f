// Style sheets of the side panel's widgets, from the theme's colour keys.
#pragma once

#include <QString>

#include "theme.h"

namespace quarn::viewer {

inline const QString kMonospaceFamilies = QStringLiteral("'SF Mono', 'Menlo', monospace");

// A label text in a colour key at a pixel size; `extra` is appended inside the rule.
inline QString panel_label_style(std::string_view color_key, int pixel_size, const QString& extra = {}) {
  return QStringLiteral("QLabel { color: %1; background-color: %2; font-size: %3px; %4 }")
      .arg(color(color_key), color("bg_panel"))
      .arg(pixel_size)
      .arg(extra);
}

// A value in the monospace font, 12 px, in a colour (a "#rrggbb" text).
inline QString panel_value_style(const QString& value_color, const QString& extra = {}) {
  return QStringLiteral("QLabel { color: %1; background-color: %2; font-family: %3; font-size: 12px; %4 }")
      .arg(value_color, color("bg_panel"), kMonospaceFamilies, extra);
}

}  // namespace quarn::viewer
