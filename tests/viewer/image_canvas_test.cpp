/*
 * Checks how the canvas places a picture and translates between canvas, picture and sensor pixels.
 * The first tests call the pure geometry functions with worked numbers; the rest send mouse, wheel
 * and drop events to an ImageCanvas and look at its state, callbacks and painted pixels. A pointer
 * position goes from canvas to picture pixel by origin and zoom, then to the sensor pixel for
 * which a temperature is asked; measurement shapes take the opposite way. Picture, sensor size,
 * zoom and pan are shared by both directions, so they are set before positions are checked.
 */
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

#include "canvas_geometry.h"
#include "image_canvas.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

namespace geometry = canvas_geometry;
using flir_sdk::MeasurementData;

// QImage leaves its pixels uninitialised, so they are filled before use; comparisons of painted
// output would otherwise not be repeatable.
QImage filled_picture(int width, int height, QColor colour = QColor(200, 100, 50)) {
  QImage picture(width, height, QImage::Format_RGBA8888);
  picture.fill(colour);
  return picture;
}

TEST(CanvasGeometryTest, OriginHalvesTowardsMinusInfinity) {
  struct Case {
    QSize canvas, picture;
    double zoom;
    QPoint pan, origin;
  };
  // The shown size is the picture times the zoom, cut to whole pixels; the origin is half of what
  // remains, rounded down, plus the pan. A canvas of 639 for a picture of 640 gives -0.5 and so
  // -1, where plain integer division would give 0. In the last case 3 x 0.5 is cut to 1, and (100
  // - 1) / 2 gives 49.
  const std::vector<Case> cases = {
      {{641, 480}, {640, 480}, 1.0, {0, 0}, {0, 0}},
      {{639, 480}, {640, 480}, 1.0, {0, 0}, {-1, 0}},
      {{800, 600}, {640, 480}, 1.0, {0, 0}, {80, 60}},
      {{800, 600}, {640, 480}, 1.0, {-7, 12}, {73, 72}},
      {{100, 100}, {640, 480}, 0.5, {0, 0}, {-110, -70}},
      {{100, 100}, {3, 3}, 0.5, {0, 0}, {49, 49}},  // shown size 1 x 1 after truncation
  };
  for (const auto& c : cases) {
    EXPECT_EQ(geometry::image_origin(c.canvas, c.picture, c.zoom, c.pan), c.origin)
        << c.canvas.width() << "x" << c.canvas.height() << " zoom " << c.zoom;
  }
}

TEST(CanvasGeometryTest, CanvasToImageRoundsDown) {
  const QPoint origin(10, 20);
  EXPECT_EQ(geometry::canvas_to_image({10, 20}, origin, 1.0), QPoint(0, 0));
  // Half a pixel left of the origin must become -1. Cutting towards zero would give 0 and take a
  // pointer beside the picture for one on its first column.
  EXPECT_EQ(geometry::canvas_to_image({9.5, 19.9}, origin, 1.0), QPoint(-1, -1));
  EXPECT_EQ(geometry::canvas_to_image({9, 25}, origin, 2.0), QPoint(-1, 2));
  EXPECT_EQ(geometry::canvas_to_image({15, 25}, origin, 2.0), QPoint(2, 2));
  // The way back multiplies before the origin is added: 10 + 20 x 1.5 = 40 and 20 + 40 x 1.5 = 80.
  EXPECT_EQ(geometry::img_to_canvas({20, 40}, origin, 1.5), QPointF(40, 80));
}

TEST(CanvasGeometryTest, SensorPixelsScaleWithTheRenderedPicture) {
  const QSize picture(640, 480);
  // The pixel's centre is what gets scaled: 21.5 x 320 / 640 = 10.75, rounded down to 10. At the
  // far corner 639.5 gives 319.75, which stays inside the last column, 319.
  EXPECT_EQ(geometry::image_to_sensor({21, 41}, picture, {320, 240}), QPoint(10, 20));
  EXPECT_EQ(geometry::image_to_sensor({639, 479}, picture, {320, 240}), QPoint(319, 239));
  // If either sensor dimension is zero the size counts as unknown, and the picture pixel is passed
  // through unchanged.
  EXPECT_EQ(geometry::image_to_sensor({21, 41}, picture, {0, 0}), QPoint(21, 41));
  EXPECT_EQ(geometry::image_to_sensor({21, 41}, picture, {0, 240}), QPoint(21, 41));
  EXPECT_EQ(geometry::image_to_sensor({-1, 41}, picture, {320, 240}), std::nullopt);
  EXPECT_EQ(geometry::image_to_sensor({640, 0}, picture, {320, 240}), std::nullopt);
  EXPECT_EQ(geometry::image_to_sensor({0, 480}, picture, {320, 240}), std::nullopt);

  EXPECT_EQ(geometry::meas_scale(QSize(640, 480), {320, 240}), QPointF(2.0, 2.0));
  // Without a picture or a sensor size the scale falls back to 1, so shapes keep their own
  // coordinates and no division by zero can arise.
  EXPECT_EQ(geometry::meas_scale(std::nullopt, {320, 240}), QPointF(1.0, 1.0));
  EXPECT_EQ(geometry::meas_scale(QSize(640, 480), {0, 0}), QPointF(1.0, 1.0));
}

TEST(CanvasGeometryTest, SensorPixelsMapThroughTheInfraredAreaOfAFusionView) {
  // A 40 x 30 sensor over the field 70, 27.5 .. 170, 102.5 of a 200 x 150 photo.
  const QSize picture(200, 150);
  const QSize sensor(40, 30);
  const QRectF area(70, 27.5, 100, 75);
  // The field is 100 x 75 for 40 x 30 sensor pixels, so 2.5 picture pixels each. Pixel (70, 60)
  // has its centre at 70.5, 60.5: 0.5 / 2.5 = 0.2 gives column 0 and 33 / 2.5 = 13.2 gives row 13.
  // The left edge belongs to the field when the centre lies past it; the lower edge does not.
  const std::vector<std::pair<QPoint, std::optional<QPoint>>> cases = {
      {{69, 60}, std::nullopt},  // left of the field, on the photo
      {{70, 60}, QPoint(0, 13)},   {{169, 101}, QPoint(39, 29)},
      {{169, 102}, std::nullopt},  // centre 102.5 is the field's lower edge
      {{120, 65}, QPoint(20, 15)}, {{0, 0}, std::nullopt},
      {{200, 60}, std::nullopt},  // off the picture
  };
  for (const auto& [pixel, expected] : cases) {
    EXPECT_EQ(geometry::image_to_sensor(pixel, picture, sensor, area), expected)
        << pixel.x() << "," << pixel.y();
  }
  EXPECT_EQ(geometry::meas_scale(picture, sensor, area), QPointF(2.5, 2.5));
  // A missing or empty area means that the sensor covers the whole picture.
  EXPECT_EQ(geometry::sensor_area(picture, std::nullopt), QRectF(0, 0, 200, 150));
  EXPECT_EQ(geometry::sensor_area(picture, QRectF(0, 0, 0, 0)), QRectF(0, 0, 200, 150));
}

TEST(CanvasGeometryTest, ReadoutBoxMovesAwayFromTheRightAndTopEdges) {
  const QSize text(50, 14);  // box 62 x 20
  struct Case {
    const char* what;
    QPoint pointer;
    QRect box;
  };
  // The box starts 16 right of the pointer and ends 4 above it: 100 + 16 = 116 and 100 - 4 - 20 =
  // 76. At 122 it ends at 138 + 62 = 200, which still fits; at 123 it would reach 201 and goes to
  // the left instead, to 123 - 8 - 62 = 53. A top of 23 - 24 = -1 moves it below, to 23 + 20 = 43.
  const std::vector<Case> cases = {
      {"up and right", {100, 100}, {116, 76, 62, 20}},
      {"fits exactly at the right edge", {122, 100}, {138, 76, 62, 20}},
      {"right edge", {123, 100}, {53, 76, 62, 20}},
      {"top edge", {100, 23}, {116, 43, 62, 20}},
      {"top-right corner", {190, 5}, {120, 25, 62, 20}},
      {"exactly at the top", {100, 24}, {116, 0, 62, 20}},
  };
  for (const auto& c : cases) EXPECT_EQ(geometry::readout_box(c.pointer, text, 200), c.box) << c.what;
}

// Holds a canvas that is not put on screen. Events go to it through sendEvent, which returns after
// they are handled, so the state can be checked on the next line.
class ImageCanvasTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    canvas.resize(800, 600);
  }

  void move_to(QPointF at) {
    QMouseEvent event(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &event);
  }
  // `button` is the one that caused the event and `buttons` the ones held afterwards: a drag move
  // passes no button but the left one as held, and a release passes it the other way round.
  void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, canvas.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &event);
  }
  // The vertical delta comes first here, although QPoint takes the horizontal one first.
  void wheel(int delta_y, int delta_x = 0) {
    QWheelEvent event(QPointF(10, 10), canvas.mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(delta_x, delta_y), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&canvas, &event);
  }

  ImageCanvas canvas;
};

TEST_F(ImageCanvasTest, ConstructionSetsTheWidgetUp) {
  ImageCanvas fresh;
  EXPECT_EQ(fresh.minimumSize(), QSize(100, 100));
  EXPECT_EQ(fresh.cursor().shape(), Qt::CrossCursor);
  // Qt sends moves without a pressed button only when mouse tracking is on, and the readout
  // depends on them.
  EXPECT_TRUE(fresh.hasMouseTracking());
  EXPECT_TRUE(fresh.acceptDrops());
  EXPECT_EQ(fresh.get_zoom(), 1.0);
  EXPECT_EQ(fresh.get_pan(), std::make_pair(0, 0));
  EXPECT_EQ(fresh.ir_size(), QSize(0, 0));
  EXPECT_EQ(fresh._image_origin(), QPoint(0, 0));
  // Without a picture every position must read as outside, or the readout would ask for a
  // temperature that does not exist.
  EXPECT_EQ(fresh._canvas_to_image({5, 5}), QPoint(-1, -1));
}

TEST_F(ImageCanvasTest, ZoomIsClampedAndPanIsNot) {
  // The zoom is held between 0.05 and 20, both ends included. The pan has no limit, so the picture
  // can be moved completely out of view.
  const std::vector<std::pair<double, double>> cases = {{0.01, 0.05}, {50.0, 20.0}, {0.05, 0.05}, {1.3, 1.3}};
  for (const auto& [asked, stored] : cases) {
    canvas.set_zoom(asked);
    EXPECT_DOUBLE_EQ(canvas.get_zoom(), stored) << asked;
  }
  canvas.set_pan(-100000, 7);
  EXPECT_EQ(canvas.get_pan(), std::make_pair(-100000, 7));
}

TEST_F(ImageCanvasTest, WheelZoomsOneStepPerEvent) {
  int notified = 0;
  canvas._on_zoom_changed = [&] { ++notified; };
  wheel(120);
  EXPECT_DOUBLE_EQ(canvas.get_zoom(), 1.0) << "no picture: the wheel does nothing";
  EXPECT_EQ(notified, 0);

  canvas.set_image(filled_picture(64, 48));
  // Big and small upward deltas take turns, and each counts as one factor of 1.1, which makes 1.1
  // to the power of 10, about 2.59.
  for (int step = 0; step < 10; ++step) wheel(step % 2 ? 15 : 960);  // the delta's size does not matter
  EXPECT_NEAR(canvas.get_zoom(), std::pow(1.1, 10), 1e-12);
  EXPECT_EQ(notified, 10);

  canvas.set_zoom(1.0);
  // Only a positive vertical delta zooms in, so a vertical delta of zero takes the outward branch.
  wheel(0, 120);  // purely sideways: one step out
  EXPECT_NEAR(canvas.get_zoom(), 1.0 / 1.1, 1e-12);
  wheel(-120);
  EXPECT_NEAR(canvas.get_zoom(), 1.0 / 1.21, 1e-12);

  canvas.set_zoom(20.0);
  wheel(120);
  EXPECT_DOUBLE_EQ(canvas.get_zoom(), 20.0);
}

TEST_F(ImageCanvasTest, ImageOriginFollowsCanvasSizeZoomAndPan) {
  canvas.set_image(filled_picture(640, 480));
  canvas.resize(641, 480);
  EXPECT_EQ(canvas._image_origin(), QPoint(0, 0));
  canvas.resize(639, 480);
  EXPECT_EQ(canvas._image_origin(), QPoint(-1, 0));
  // The pan is added after the rounding: -1 + 5 = 4 and 0 - 3 = -3.
  canvas.set_pan(5, -3);
  EXPECT_EQ(canvas._image_origin(), QPoint(4, -3));
}

TEST_F(ImageCanvasTest, ReadoutAsksForTheSensorPixelUnderThePointer) {
  canvas.resize(640, 480);  // picture at the origin, zoom 1
  canvas.set_image(filled_picture(640, 480));
  canvas.set_ir_size(320, 240);
  std::vector<QPoint> asked;
  canvas._get_temperature = [&](int x, int y) {
    asked.emplace_back(x, y);
    return std::make_pair(QStringLiteral("23.4°C"), QStringLiteral("[%1, %2]").arg(x).arg(y));
  };
  std::vector<std::pair<QString, QString>> spy;
  QObject::connect(&canvas, &ImageCanvas::temperature_at_cursor,
                   [&](const QString& temperature, const QString& coordinates) {
                     spy.emplace_back(temperature, coordinates);
                   });

  // The pointer is rounded down to picture pixel (21, 41), and half of that is sensor pixel (10,
  // 20). The callback gets the sensor pixel, while cursor_pos keeps the picture pixel.
  move_to({21.7, 41.2});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.back(), QPoint(10, 20));
  EXPECT_EQ(canvas.cursor_temp_text(), "23.4°C");
  EXPECT_EQ(canvas.cursor_pos(), QPoint(21, 41));
  ASSERT_EQ(spy.size(), 1u);
  EXPECT_EQ(spy.at(0).second, "[10, 20]");

  move_to({0, 0});  // the first column and row
  EXPECT_EQ(asked.back(), QPoint(0, 0));

  canvas.resize(642, 482);  // origin (1, 1): a pointer on column 0 of the canvas is left of the picture
  // 0.9 - 1 is -0.1 and rounds down to -1. The callback is not asked, and the signal goes out with
  // empty texts so that listeners clear what they show.
  move_to({0.9, 100});
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(canvas.cursor_temp_text().isEmpty());
  EXPECT_FALSE(canvas.cursor_pos().has_value());
  EXPECT_EQ(spy.back().first, QString());
  EXPECT_EQ(spy.back().second, QString());

  canvas.set_ir_size(0, 0);  // unknown sensor size: picture pixels are sensor pixels
  move_to({22, 42});
  EXPECT_EQ(asked.back(), QPoint(21, 41));

  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&canvas, &leave);
  EXPECT_TRUE(canvas.cursor_temp_text().isEmpty());
  EXPECT_EQ(spy.back().first, QString());
}

TEST_F(ImageCanvasTest, OutsideTheInfraredFieldTheReadoutShowsNoTemperature) {
  canvas.resize(200, 150);  // picture at the origin, zoom 1
  canvas.set_ir_size(40, 30);
  canvas.set_ir_area(QRectF(70, 27.5, 100, 75));
  canvas.set_image(filled_picture(200, 150));
  std::vector<QPoint> asked;
  canvas._get_temperature = [&](int x, int y) {
    asked.emplace_back(x, y);
    return std::make_pair(QStringLiteral("23.4°C"), QStringLiteral("[%1, %2]").arg(x).arg(y));
  };
  move_to({120.2, 65.7});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked.back(), QPoint(20, 15));
  // On the photo but outside the field there is a pixel and no temperature: the text becomes "--"
  // and the position stays, unlike off the picture, where both are cleared.
  move_to({10, 10});  // on the photo, outside the field
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(canvas.cursor_temp_text(), "--");
  EXPECT_EQ(canvas.cursor_pos(), QPoint(10, 10));

  // Shapes land in the field, not on the whole photo.
  EXPECT_EQ(canvas._meas_coord(0, 0), QPointF(70, 27.5));
  // The far corner of the sensor lands on the far corner of the field: 70 + 40 x 2.5 = 170 and
  // 27.5 + 30 x 2.5 = 102.5.
  EXPECT_EQ(canvas._meas_coord(40, 30), QPointF(170, 102.5));
}

TEST_F(ImageCanvasTest, NewPictureRetakesTheReadoutWhereThePointerIs) {
  canvas.resize(640, 480);
  canvas.set_ir_size(640, 480);
  canvas.set_image(filled_picture(640, 480));
  // The callback captures this string by reference, so changing it stands for an image with other
  // temperatures under the same pointer.
  QString reading = QStringLiteral("45.3°C");
  canvas._get_temperature = [&](int x, int y) {
    return std::make_pair(reading, QStringLiteral("[%1, %2]").arg(x).arg(y));
  };
  std::vector<QString> spy;
  QObject::connect(&canvas, &ImageCanvas::temperature_at_cursor,
                   [&](const QString& temperature, const QString&) { spy.push_back(temperature); });
  move_to({100, 100});
  EXPECT_EQ(canvas.cursor_temp_text(), "45.3°C");

  reading = QStringLiteral("29.5°C");  // the next image, without moving the mouse
  canvas.set_image(filled_picture(640, 480, Qt::blue));
  EXPECT_EQ(canvas.cursor_temp_text(), "29.5°C");
  ASSERT_FALSE(spy.empty());
  EXPECT_EQ(spy.back(), "29.5°C");

  // A smaller picture that no longer reaches the pointer hides the reading.
  canvas.set_ir_size(50, 50);
  canvas.set_image(filled_picture(50, 50));
  EXPECT_TRUE(canvas.cursor_temp_text().isEmpty());
  EXPECT_EQ(spy.back(), QString());

  // After the pointer left, a new picture shows no reading.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&canvas, &leave);
  canvas.set_image(filled_picture(640, 480));
  EXPECT_TRUE(canvas.cursor_temp_text().isEmpty());
}

TEST_F(ImageCanvasTest, LeftDragPansAndHidesTheReadout) {
  canvas.set_image(filled_picture(640, 480));
  canvas._get_temperature = [](int, int) {
    return std::make_pair(QStringLiteral("1.0°C"), QStringLiteral("[0, 0]"));
  };
  move_to({300, 300});
  ASSERT_FALSE(canvas.cursor_temp_text().isEmpty());

  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(canvas.is_dragging());
  EXPECT_EQ(canvas.cursor().shape(), Qt::ClosedHandCursor);
  // The moves of 10.7 and -4.8 are cut towards zero, to 10 and -4, not rounded down as positions
  // are.
  mouse(QEvent::MouseMove, {110.7, 95.2}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(canvas.get_pan(), std::make_pair(10, -4));
  EXPECT_TRUE(canvas.cursor_temp_text().isEmpty());
  // The step is taken from the last move, not from the press: 111.2 - 100 would give 11. The lost
  // half pixel is not carried over.
  mouse(QEvent::MouseMove, {111.2, 95.2}, Qt::NoButton, Qt::LeftButton);  // +0.5: truncated to 0
  EXPECT_EQ(canvas.get_pan(), std::make_pair(10, -4));
  mouse(QEvent::MouseButtonRelease, {111.2, 95.2}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(canvas.is_dragging());
  EXPECT_EQ(canvas.cursor().shape(), Qt::CrossCursor);

  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(canvas.is_dragging());
}

TEST_F(ImageCanvasTest, MeasurementsMapFromSensorToCanvasPixels) {
  canvas.resize(640, 480);
  canvas.set_image(filled_picture(640, 480));
  canvas.set_ir_size(320, 240);
  EXPECT_EQ(canvas._meas_coord(10, 20), QPointF(20, 40));
  canvas.set_zoom(0.5);  // shown 320 x 240, centred at (160, 120)
  // Sensor to picture doubles, the zoom halves again, and the origin is added: 160 + 10 x 2 x 0.5
  // = 170 and 120 + 20 x 2 x 0.5 = 140. With no sensor size below, the factor 2 drops out and
  // leaves 165 and 130.
  EXPECT_EQ(canvas._meas_coord(10, 20), QPointF(170, 140));
  canvas.set_ir_size(0, 0);
  EXPECT_EQ(canvas._meas_coord(10, 20), QPointF(165, 130));
}

TEST_F(ImageCanvasTest, UnlabelledShapesGetKindPrefixAndId) {
  // A stored label wins over the id, so "Sp1" stays although the id is 9. A kind without a prefix,
  // such as the line here, shows the bare number.
  const std::vector<std::tuple<std::string, std::string, int, QString>> cases = {
      {"spot", "", 3, "Sp3"},    {"rectangle", "", 2, "Bx2"}, {"ellipse", "", 5, "El5"},
      {"spot", "Sp1", 9, "Sp1"}, {"line", "", 4, "4"},
  };
  for (const auto& [kind, label, id, text] : cases) {
    EXPECT_EQ(measurement_display_label(MeasurementData(kind, label, id)), text);
  }
}

TEST_F(ImageCanvasTest, LinesDeltasAndShapesWithoutPositionDrawNothing) {
  canvas.resize(200, 150);
  canvas.set_image(filled_picture(100, 75));
  // The bare picture is the reference: grab paints the widget into an image without showing it, so
  // a shape that draws even one pixel makes the comparison fail.
  const QImage bare = canvas.grab().toImage();

  std::vector<MeasurementData> invisible;
  MeasurementData line("line", "Li1", 1);
  line.position = std::pair{10, 10};
  line.size = std::pair{20, 20};
  invisible.push_back(line);
  MeasurementData delta("delta", "Dt1", 2);
  delta.position = std::pair{30, 30};
  invisible.push_back(delta);
  invisible.emplace_back("spot", "Sp1", 3);    // no position
  MeasurementData box("rectangle", "Bx1", 4);  // no size
  box.position = std::pair{5, 5};
  invisible.push_back(box);
  canvas.set_measurements(invisible);
  EXPECT_EQ(canvas.grab().toImage(), bare);

  // A spot with a position must change the image, which proves that the comparison above is able
  // to notice a shape.
  MeasurementData spot("spot", "", 5);
  spot.position = std::pair{50, 37};
  canvas.set_measurements(std::vector{spot});
  EXPECT_NE(canvas.grab().toImage(), bare);
  canvas.set_measurements(std::nullopt);
  EXPECT_TRUE(canvas.measurements().empty());
  EXPECT_EQ(canvas.grab().toImage(), bare);
}

TEST_F(ImageCanvasTest, NearestSamplingFromZoomTwo) {
  QImage picture(2, 1, QImage::Format_RGBA8888);
  picture.setPixelColor(0, 0, Qt::black);
  picture.setPixelColor(1, 0, Qt::white);
  canvas.resize(40, 10);
  canvas.set_image(picture);
  const auto greys_in_row = [&] {
    const QImage shot = canvas.grab().toImage();
    const QPoint origin = canvas._image_origin();
    int greys = 0;
    const int shown = static_cast<int>(2 * canvas.get_zoom());
    // The scan stays within the shown width because the background has a grey level of about 26
    // and would be counted as a mixed pixel.
    for (int x = origin.x(); x < origin.x() + shown; ++x) {
      const int level = qGray(shot.pixel(x, origin.y()));
      if (level > 10 && level < 245) ++greys;
    }
    return greys;
  };
  canvas.set_zoom(8.0);
  EXPECT_EQ(greys_in_row(), 0);
  canvas.set_zoom(2.0);
  EXPECT_EQ(greys_in_row(), 0);
  // Just below 2 the picture is scaled smoothly. The width is 2 x 1.99 = 3.98, cut to 3, so a
  // pixel lies across the border between black and white.
  canvas.set_zoom(1.99);  // shown 3 pixels wide, smoothly: a grey in between
  EXPECT_GT(greys_in_row(), 0);
}

TEST_F(ImageCanvasTest, BackgroundIsTheCanvasColour) {
  canvas.resize(50, 50);
  EXPECT_EQ(canvas.grab().toImage().pixelColor(25, 25), QColor("#181825"));
}

TEST_F(ImageCanvasTest, DropOpensOnlyTheFirstExistingFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString first = dir.filePath("first.xyz");
  const QString second = dir.filePath("second.jpg");
  // Empty files are enough, since the canvas passes on the path without looking at the content or
  // the suffix.
  for (const QString& path : {first, second}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QStringList opened;
  canvas._on_file_dropped = [&](const QString& path) { opened << path; };

  const auto drop = [&](const QList<QUrl>& urls) {
    // The event keeps just a pointer to the data, so the data is declared first and outlives it.
    // The cast is needed because QWidget makes event protected, while QObject has it public.
    QMimeData data;
    data.setUrls(urls);
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the widget: the application delivers drops only inside a drag it tracks.
    static_cast<QObject&>(canvas).event(&event);
  };
  drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
  drop({QUrl::fromLocalFile(dir.path())});
  // Only the first URL counts: when it names a missing file the second one is not tried, though it
  // exists. The folder and the web address open nothing either, which leaves one path in the list.
  drop({QUrl::fromLocalFile(dir.filePath("missing.jpg")), QUrl::fromLocalFile(second)});
  drop({QUrl("https://example.com/a.jpg")});
  EXPECT_EQ(opened, QStringList{first});

  QMimeData text_only;
  text_only.setText("not a file");
  QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text_only, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&canvas, &refused);
  EXPECT_FALSE(refused.isAccepted());
  QMimeData with_url;
  with_url.setUrls({QUrl("https://example.com/a.png")});
  // Entering is accepted for a web address too, because at this point it is enough that there is a
  // URL; whether it names an existing file is decided at the drop.
  QDragEnterEvent accepted(QPoint(5, 5), Qt::CopyAction, &with_url, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&canvas, &accepted);
  EXPECT_TRUE(accepted.isAccepted());
}

}  // namespace
}  // namespace quarn::viewer
