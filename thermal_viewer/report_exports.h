// The File menu's two exports beside the specified ones: the report picture
// (picture, colour scale, shapes with labels and a caption line) and the
// temperatures as CSV, in the same form as the command-line tool writes.
#pragma once

#include <QImage>
#include <QString>

class QMenu;

namespace quarn::viewer {

class ThermalViewerApp;

// Adds "Export report picture…" and "Export temperatures as CSV" to the File menu.
void add_report_exports(ThermalViewerApp& app, QMenu* file_menu);

// The report picture of the window's current image and view; null without one.
QImage report_picture_of(ThermalViewerApp& app);

// Writes the open image's temperatures to `path` (replaced only once complete).
// Throws std::runtime_error or FLIRSDKError with the reason.
void write_temperatures_csv(ThermalViewerApp& app, const QString& path);

// Where the save dialogs start: the open file's folder and name with `suffix`
// in place of its extension ("IR_2412_report.png", "IR_2412.csv").
QString export_proposal(const QString& file_path, const QString& suffix);

}  // namespace quarn::viewer
