// Writing the rendered picture as a PNG file.
#pragma once

#include <QImage>
#include <QString>

namespace quarn::viewer {

// Writes `picture` at its own size as an 8-bit RGBA PNG (colour type 6). The
// file is written beside its target and renamed into place, so a failure leaves
// an existing file untouched. Throws std::runtime_error with the reason.
void write_rgba_png(const QImage& picture, const QString& path);

}  // namespace quarn::viewer
