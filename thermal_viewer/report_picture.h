// The report picture: the rendered picture with the measurement shapes and
// their labels as the viewer draws them (the canvas and its line overlay),
// the colour scale beside it, and a caption line (file, date taken,
// emissivity) underneath. Small sensors are enlarged by a whole factor so
// that labels and caption stay legible.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "colour_scale.h"
#include "flir_sdk/date_taken.h"
#include "flir_sdk/records.h"

namespace quarn::viewer {

struct ReportPictureInput {
  QImage picture;                 // as rendered
  QSize ir_size;                  // the thermal sensor's size
  std::optional<QRectF> ir_area;  // where the sensor lies in the picture
  std::vector<flir_sdk::MeasurementData> measurements;
  ColourScaleState scale;
  QString caption;
};

// The whole factor by which a picture `width` pixels wide is enlarged (1 for
// 640 and wider, at most 4).
int report_zoom(int width);

QImage compose_report_picture(const ReportPictureInput& input);

// "FLIR0001.jpg  ·  Taken 2013-05-09 20:22:23  ·  Emissivity 0.950" in the
// current language; the camera's local time; "--" for what is missing.
QString report_caption(const QString& file_name, const std::optional<flir_sdk::DateTaken>& taken,
                       std::optional<double> emissivity);

}  // namespace quarn::viewer
