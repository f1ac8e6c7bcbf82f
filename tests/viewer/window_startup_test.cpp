/*
 * Builds ThermalViewerApp windows and checks their state at start, their commands with no picture
 * loaded, and how a stored windowGeometry decides the way they open. Tests that need a stored
 * geometry write it through window_settings() before constructing the window, because the choice
 * is made during construction. With nothing stored, or a frame wholly off the screen, the window
 * opens maximised; a frame on the screen or a value that cannot be decoded leaves it unmaximised.
 * The last test runs the viewer program as a process of its own.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDataStream>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>

#include "i18n/i18n.h"
#include "image_canvas.h"
#include "range_slider.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"
#include "window_settings.h"

namespace quarn::viewer {
namespace {

// QSettings can be neither copied nor moved, so returning it by value relies on C++17 building it
// directly in the caller. A temporary from here writes its changes out when it is destroyed,
// before the next statement runs.
QSettings window_settings() {
  return QSettings(QStringLiteral("Quarn"), QStringLiteral("ThermalViewerApp"));
}

// A value in saveGeometry()'s own layout (version 3) with the given frame.
QByteArray geometry_value(const QRect& frame) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // Pins the encoding of QRect and the integers, which would otherwise follow the default of the
  // Qt version in use.
  stream.setVersion(QDataStream::Qt_4_0);
  // The casts fix the byte width of each field, and the order must match what Qt reads back. The
  // same rectangle serves as frame, normal and client geometry, so no window border is allowed
  // for. The screen width comes from the machine running the test, so the value fits its screen.
  stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << frame << qint32(0) << quint8(0)
         << quint8(0) << qint32(QGuiApplication::primaryScreen()->geometry().width()) << frame;
  return bytes;
}

class WindowStartupTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    // The tests compare English texts such as "Ready" and "Auto", so the language must be set
    // before a window is built.
    i18n::set_language("en");
  }
};

TEST_F(WindowStartupTest, EmptyWindowShowsTitleReadyAndFullZoom) {
  ThermalViewerApp window;
  EXPECT_EQ(window.windowTitle(), "Quarn Thermal Viewer");
  EXPECT_EQ(window._status_label->text(), "Ready");
  EXPECT_EQ(window._zoom_label->text(), "100%");
  EXPECT_EQ(window.minimumSize(), QSize(960, 640));
  EXPECT_TRUE(window._span_auto_check->isChecked());
  EXPECT_FALSE(window._range_slider->isEnabled());
  // With no picture there is no span to show, so both labels hold an em dash instead of a number.
  EXPECT_EQ(window._span_min_label->text(), QString::fromUtf8("\u2014"));
  EXPECT_EQ(window._span_max_label->text(), QString::fromUtf8("\u2014"));
  EXPECT_EQ(window._span_min_label->width(), 56);
  EXPECT_EQ(window._span_max_label->width(), 52);
  EXPECT_EQ(window._span_auto_check->text(), "Auto");
  EXPECT_EQ(window._panel_scroll->width(), 350);
  EXPECT_FALSE(window._thermal_image.has_value());
  EXPECT_FALSE(window._rendered_image.has_value());
  EXPECT_EQ(window._folder_index, -1);
  EXPECT_EQ(window._current_palette, flir_sdk::PalettePreset::IRON);
  EXPECT_EQ(window._current_unit, flir_sdk::TemperatureUnit::CELSIUS);
  EXPECT_EQ(window._current_fusion_mode, flir_sdk::FusionMode::THERMAL_ONLY);
  EXPECT_FALSE(window.windowIcon().isNull()) << "icons/thermal_viewer.png of the source tree";
}

TEST_F(WindowStartupTest, EmptyWindowCommandsAreHarmless) {
  ThermalViewerApp window;
  window._zoom_fit();  // no picture: nothing
  EXPECT_EQ(window._zoom_label->text(), "100%");
  window._zoom_in();
  window._zoom_in();
  window._zoom_in();
  EXPECT_EQ(window._zoom_label->text(), "195%");
  window._zoom_actual();
  EXPECT_EQ(window._zoom_label->text(), "100%");
  // More steps than are needed to reach the lower bound: the label must stop at 5%, which is
  // MIN_ZOOM (0.05), however often the command is repeated.
  for (int step = 0; step < 40; ++step) window._zoom_out();
  EXPECT_EQ(window._zoom_label->text(), "5%");

  // These calls have no assertions of their own; the check is that they return with no picture,
  // folder or rendered image to work on.
  window._on_next_image();
  window._on_prev_image();
  window._render_image();
  window._on_span_slider_changed(100, 200);
  window._on_span_auto_toggled(false);
  EXPECT_TRUE(window._range_slider->isEnabled());
  window._on_span_auto_toggled(true);
  EXPECT_FALSE(window._range_slider->isEnabled());
  // The temperature is a placeholder without a picture, while the pixel's coordinates are still
  // passed through.
  EXPECT_EQ(window._get_temperature_at_pixel(3, 4),
            std::make_pair(QStringLiteral("--"), QStringLiteral("[3, 4]")));

  // Choices without an image are remembered for the next one; fusion is refused.
  window._on_palette_change(flir_sdk::PalettePreset::LAVA);
  window._on_unit_menu_change(flir_sdk::TemperatureUnit::KELVIN);
  window._on_fusion_menu_change(flir_sdk::FusionMode::MSX);
  EXPECT_EQ(window._current_palette, flir_sdk::PalettePreset::LAVA);
  EXPECT_EQ(window._current_unit, flir_sdk::TemperatureUnit::KELVIN);
  EXPECT_EQ(window._current_fusion_mode, flir_sdk::FusionMode::THERMAL_ONLY);
  EXPECT_EQ(window._span_min_label->text(), QString::fromUtf8("\u2014"));
}

TEST_F(WindowStartupTest, SettingsNameIsTheBareClassName) {
  ThermalViewerApp window;
  // The class lives in quarn::viewer, so a qualified name would differ from the one
  // window_settings() opens, and the tests would then read and write other settings than the
  // window does.
  EXPECT_EQ(_settings_application_name(&window), "ThermalViewerApp");
}

TEST_F(WindowStartupTest, FirstStartMaximisesAndCloseStoresTheGeometry) {
  QRect closed_geometry;
  {
    // The inner scope destroys the first window before the stored value is read and a second
    // window is built from it.
    ThermalViewerApp window;
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window.isVisible());
    // The window has just opened maximised, so it must leave that state before a plain geometry
    // can be given to it.
    window.showNormal();
    window.setGeometry(40, 50, 1000, 700);
    QCoreApplication::processEvents();
    // Read back after the events have run, so the comparison uses the geometry the window really
    // got, even if the platform adjusted the requested one.
    closed_geometry = window.geometry();
    window.close();
  }
  const QByteArray stored = window_settings().value("windowGeometry").toByteArray();
  ASSERT_FALSE(stored.isEmpty());

  ThermalViewerApp restored;
  EXPECT_FALSE(restored.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(restored.geometry(), closed_geometry);
}

TEST_F(WindowStartupTest, GeometryWhollyOffTheScreenOpensMaximised) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  window_settings().setValue("windowGeometry", geometry_value(QRect(available.right() + 5000,
                                                                    available.bottom() + 5000, 1000, 700)));
  ThermalViewerApp window;
  EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
}

TEST_F(WindowStartupTest, GeometryOnTheScreenIsRestoredNotMaximised) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // The 980 by 660 size lies just above the window's 960 by 640 minimum, so the minimum does not
  // alter it.
  window_settings().setValue("windowGeometry",
                             geometry_value(QRect(available.topLeft() + QPoint(10, 20), QSize(980, 660))));
  ThermalViewerApp window;
  EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(window.isVisible()) << "only maximising shows the window during construction";
}

TEST_F(WindowStartupTest, RefusedGeometryLeavesTheDefaultGeometry) {
  window_settings().setValue("windowGeometry", QByteArray("not a geometry"));
  ThermalViewerApp window;
  // An unreadable value is not treated like a missing one: a first start maximises, this does not.
  EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(_stored_frame_geometry(QByteArray("not a geometry")).has_value());
  EXPECT_EQ(_stored_frame_geometry(geometry_value(QRect(1, 2, 30, 40))), QRect(1, 2, 30, 40));
}

TEST_F(WindowStartupTest, ProgramWithoutEngineEndsBeforeAnyWindow) {
  const QString program = QCoreApplication::applicationDirPath() + "/../thermal_viewer/thermal_viewer";
  if (!QFileInfo(program).isExecutable()) GTEST_SKIP() << "the viewer program is not built beside the tests";
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Points the engine's folder at a path that should not exist, while the rest of the environment
  // is inherited so the program can still load its other libraries.
  environment.insert("ATLAS_C_SDK_DIR", QDir::temp().filePath("no-such-sdk-folder"));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  process.setProcessEnvironment(environment);
  process.start(program, {});
  // False on a timeout of 20 seconds or a failed start; the exit code would mean nothing then, so
  // the test stops here.
  ASSERT_TRUE(process.waitForFinished(20000));
  EXPECT_NE(process.exitCode(), 0);
  EXPECT_FALSE(process.readAllStandardError().trimmed().isEmpty());
}

}  // namespace
}  // namespace quarn::viewer
