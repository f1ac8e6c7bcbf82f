// The image canvas's arithmetic, free of widgets so it can be checked on its own.
//
// Three spaces meet here: canvas pixels (widget coordinates), picture pixels
// (the rendered picture, which may be larger than the sensor in visual fusion
// modes) and infrared sensor pixels (measurement shapes, temperature look-ups).
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <optional>

namespace quarn::viewer::canvas_geometry {

inline constexpr double MIN_ZOOM = 0.05;
inline constexpr double MAX_ZOOM = 20.0;
inline constexpr double WHEEL_STEP = 1.1;
// At and above this zoom the picture is scaled with nearest-pixel sampling.
inline constexpr double NEAREST_SAMPLING_ZOOM = 2.0;

double clamp_zoom(double zoom);

// The picture's size on screen, each side truncated.
QSize shown_size(QSize picture, double zoom);

// Top-left corner of the picture on the canvas: centred (halving rounds
// towards minus infinity), then moved by the pan offset.
QPoint image_origin(QSize canvas, QSize picture, double zoom, QPoint pan);

// Canvas point to picture pixel, rounded down so points left of or above the
// picture give negative pixels.
QPoint canvas_to_image(QPointF canvas_point, QPoint origin, double zoom);

QPointF img_to_canvas(QPointF image_point, QPoint origin, double zoom);

// Where the sensor lies in the picture: `ir_area` when the renderer gave one
// (in fusion views the infrared field covers only part of the picture), else
// the whole picture.
QRectF sensor_area(QSize picture, const std::optional<QRectF>& ir_area);

// Factors from sensor pixels to picture pixels; 1.0 when either size is unknown.
QPointF meas_scale(std::optional<QSize> picture, QSize ir_size,
                   const std::optional<QRectF>& ir_area = std::nullopt);

// The sensor pixel under a picture pixel's centre, or none when the pixel lies
// off the picture or outside the sensor's area. An unknown sensor size (a zero
// in it) makes picture pixels sensor pixels.
std::optional<QPoint> image_to_sensor(QPoint image_pixel, QSize picture, QSize ir_size,
                                      const std::optional<QRectF>& ir_area = std::nullopt);

// Where the floating read-out box goes for a pointer at `pointer`: up and to the
// right, to the left when it would pass the canvas's right edge, below the
// pointer when it would pass the top. Each test is made once.
QRect readout_box(QPoint pointer, QSize text_size, int canvas_width);

}  // namespace quarn::viewer::canvas_geometry
