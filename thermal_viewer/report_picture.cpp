/*
 * Composes the report off screen from an ImageCanvas and a ShapeOverlay that live just for the
 * call. Both are rendered into one image, which is then painted into the top left of a larger one,
 * with the colour scale in a strip to its right and the caption in a band below. The zoom sets the
 * canvas size, and the other parts are placed from that. Since widgets are created, this must run
 * in the GUI thread with a QApplication present.
 */
#include "report_picture.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QTimeZone>
#include <algorithm>

#include "image_canvas.h"
#include "shape_overlay.h"
#include "side_panel_format.h"
#include "theme.h"
#include "viewer_text.h"

namespace quarn::viewer {

namespace {

constexpr int kMargin = 24;  // room for labels drawn above shapes at the top edge
constexpr int kCaptionPadding = 8;

QFont caption_font() {
  QFont font;
  font.setPixelSize(13);
  return font;
}

QString date_text(const std::optional<flir_sdk::DateTaken>& taken) {
  if (!taken) return kMissingValue;
  // The offset is added first and the sum formatted as UTC, so the computer's own time zone plays
  // no part: 18:22:23 UTC with an offset of 120 minutes reads 20:22:23.
  const qint64 local_seconds = taken->utc_seconds + qint64{taken->utc_offset_minutes} * 60;
  return QDateTime::fromSecsSinceEpoch(local_seconds, QTimeZone::utc())
      .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace

int report_zoom(int width) {
  if (width <= 0) return 1;
  // Rounds 640 / width up: 320 gives 2, 240 gives 3 (720 pixels wide), and 80 would give 8 but is
  // held at 4.
  return std::clamp((640 + width - 1) / width, 1, 4);
}

QString report_caption(const QString& file_name, const std::optional<flir_sdk::DateTaken>& taken,
                       std::optional<double> emissivity) {
  return ui_text(
      "inspect.report_caption",
      {{"file", file_name.toStdString()},
       {"date", date_text(taken).toStdString()},
       {"emissivity", (emissivity ? panel_emissivity(*emissivity) : kMissingValue).toStdString()}});
}

QImage compose_report_picture(const ReportPictureInput& input) {
  if (input.picture.isNull()) return {};
  const int zoom = report_zoom(input.picture.width());
  const QSize shown(input.picture.width() * zoom, input.picture.height() * zoom);

  // The canvas draws the shapes exactly as on screen; drawn at a fixed
  // zoom with the picture centred, they land on the same pixels.
  ImageCanvas canvas;
  // The margin counts on both sides: a picture 160 wide is shown at 640 and needs a canvas of 688.
  canvas.resize(shown.width() + 2 * kMargin, shown.height() + 2 * kMargin);
  canvas.set_ir_size(input.ir_size.width(), input.ir_size.height());
  canvas.set_ir_area(input.ir_area);
  canvas.set_image(input.picture);
  canvas.set_zoom(zoom);
  canvas.set_pan(0, 0);
  canvas.set_measurements(input.measurements);

  const QFont scale_font = ColourScale::label_font();
  const int scale_width = colour_scale_width(input.scale, scale_font) + 8;
  const QFont font = caption_font();
  const QFontMetrics caption_metrics(font);
  const int caption_height = caption_metrics.height() + 2 * kCaptionPadding;

  // Measurement lines are drawn by the overlay on screen, so here too.
  ShapeOverlay lines(&canvas);
  QImage shapes(canvas.size(), QImage::Format_RGBA8888);
  canvas.render(&shapes);
  // The empty flags switch off the default background fill, which could otherwise paint over the
  // canvas rendered just before.
  lines.render(&shapes, QPoint(), QRegion(), QWidget::RenderFlags());

  QImage report(canvas.width() + scale_width, canvas.height() + caption_height, QImage::Format_RGBA8888);
  // A new QImage has undefined pixels, so the areas that nothing below paints need this fill.
  report.fill(qcolor("bg_canvas"));
  QPainter painter(&report);
  painter.drawImage(QPoint(0, 0), shapes);
  const QRect scale_area(canvas.width(), kMargin, scale_width, shown.height());
  paint_colour_scale(painter, scale_area, input.scale, scale_font, qcolor("fg_primary"));

  painter.setFont(font);
  painter.setPen(qcolor("fg_primary"));
  const int text_width = report.width() - 2 * kMargin;
  // drawText takes the baseline, not the top of the text, hence the added ascent.
  painter.drawText(QPoint(kMargin, canvas.height() + kCaptionPadding + caption_metrics.ascent()),
                   caption_metrics.elidedText(input.caption, Qt::ElideMiddle, text_width));
  // Ended by hand because the return value is formed before the painter's destructor would run.
  painter.end();
  return report;
}

}  // namespace quarn::viewer
