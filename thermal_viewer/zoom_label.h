#pragma once

#include <QString>

namespace quarn::viewer {

// Zoom as a whole percentage, rounded as printf's %.0f: 1.0 gives "100%".
QString zoom_label_text(double zoom);

}  // namespace quarn::viewer
