// Where the window keeps what outlives it: the saved geometry and the data
// files it looks for at run time.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace quarn::viewer {

// The settings' application name: the window's class name without namespaces
// ("ThermalViewerApp").
QString _settings_application_name(const QWidget* window);

// The frame rectangle recorded in a saveGeometry() value, or none when the
// bytes are not such a value.
std::optional<QRect> _stored_frame_geometry(const QByteArray& geometry);

// icons/thermal_viewer.png under the resource folder, or empty when missing.
QString _window_icon_path();

}  // namespace quarn::viewer
