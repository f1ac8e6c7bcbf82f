// Measurement tools and plots on a real camera file: shapes drawn, moved and
// deleted on the canvas with the pointer, kept by Save As; the profile read
// from the temperature matrix; both plots following the unit.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>

#include "canvas_shape_input.h"
#include "flir_sdk/measurement_labels.h"
#include "histogram_plot.h"
#include "i18n/i18n.h"
#include "image_canvas.h"
#include "isotherm_panel.h"
#include "measure_toolbar.h"
#include "measure_tools.h"
#include "menus_test_support.h"
#include "plot_dock.h"
#include "profile_plot.h"
#include "range_slider.h"
#include "temperature_profile.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

using flir_sdk::TemperatureUnit;

// The size matters below: the fit and pixel-count checks of the histogram test use 640 and 480 as
// plain numbers.
constexpr const char* kSample = "sc660_IR_2412.jpg";  // 640 x 480

// Opens the sample in a shown window for each test and drives the canvas with synthetic mouse
// events given in sensor pixels. Tests compare what the image itself holds with what the tools,
// the table and the plots show.
class MeasureToolsTest : public QtAppTest {
 protected:
  // A failed ASSERT or a skip here leaves SetUp early and the test body does not run, but TearDown
  // still does. That is why the window is created only after the engine and the sample are known
  // to be there.
  void SetUp() override {
    QtAppTest::SetUp();
    i18n::set_language("en");
    std::string reason;
    ASSERT_TRUE(engine_available(&reason)) << "engine not loadable: " << reason;
    if (samples_file(kSample).isEmpty()) GTEST_SKIP() << "samples folder missing or lacks " << kSample;
    ASSERT_TRUE(folder.isValid());
    window = std::make_unique<ThermalViewerApp>();
    window->resize(1200, 900);
    window->show();
    {
      // An error box would be modal and block the open, so the answerer has to exist before the
      // call. The scope ends its polling as soon as the file is open.
      testing::ModalAnswerer errors;
      window->_open_image(samples_file(kSample));
      ASSERT_TRUE(errors.seen().empty()) << errors.seen()[0].text.toStdString();
    }
    ASSERT_TRUE(window->_thermal_image.has_value());
    tools = window->_measure_tools;
    ASSERT_NE(tools, nullptr);
  }
  // The window goes before the base fixture is torn down. After a skip it is still null, and
  // resetting a null pointer does nothing.
  void TearDown() override {
    window.reset();
    QtAppTest::TearDown();
  }

  ImageCanvas& canvas() { return *window->_canvas; }

  // The canvas point over the centre of a sensor pixel.
  QPointF at(int x, int y) { return canvas()._meas_coord(x + 0.5, y + 0.5); }

  // Delivers the event synchronously, so its effects can be checked on the next line. The held
  // buttons are the state after the event: left for a press or a move, none for a release.
  void mouse(QEvent::Type type, QPointF point, Qt::MouseButton button) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, point, canvas().mapToGlobal(point), button, held, Qt::NoModifier);
    QApplication::sendEvent(&canvas(), &event);
  }
  // With equal end points this is a click, which the tests use to place a spot or select a shape.
  // The middle step gives the tool a move before the final one, as a real pointer would.
  void drag(QPoint from, QPoint to) {
    mouse(QEvent::MouseButtonPress, at(from.x(), from.y()), Qt::LeftButton);
    mouse(QEvent::MouseMove, at((from.x() + to.x()) / 2, (from.y() + to.y()) / 2), Qt::NoButton);
    mouse(QEvent::MouseMove, at(to.x(), to.y()), Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, at(to.x(), to.y()), Qt::LeftButton);
  }
  void use(MeasureTool tool) { tools->toolbar()->tool_action(tool)->trigger(); }

  std::vector<flir_sdk::MeasurementData> shapes() { return window->_thermal_image->get_measurements(); }
  // Reads the image again on each call and returns a copy, so a result taken before an edit does
  // not follow it. A label that is not there gives no value.
  std::optional<flir_sdk::MeasurementData> shape(const std::string& label) {
    for (auto& measurement : shapes())
      if (measurement.label == label) return measurement;
    return std::nullopt;
  }

  QTemporaryDir folder;
  std::unique_ptr<ThermalViewerApp> window;
  // Taken from the window in SetUp and not owned here; not to be used once the window is reset.
  MeasureTools* tools = nullptr;
};

TEST_F(MeasureToolsTest, ShapesDrawnMovedAndDeletedSurviveSaveAsAndReopen) {
  // The labels are worked out from the shapes present before drawing. Later lookups go by these
  // names, so they also check that the tools give each new shape its next standard label.
  const auto before = shapes();
  const std::string spot = *flir_sdk::next_standard_label("spot", before);
  const std::string box = *flir_sdk::next_standard_label("rectangle", before);
  const std::string ellipse = *flir_sdk::next_standard_label("ellipse", before);
  const std::string line = *flir_sdk::next_standard_label("polyline", before);

  use(MeasureTool::spot);
  drag({100, 120}, {100, 120});
  use(MeasureTool::box);
  drag({200, 200}, {240, 235});
  use(MeasureTool::ellipse);
  drag({400, 300}, {440, 340});
  use(MeasureTool::line);
  drag({50, 400}, {300, 420});
  // One more shape per drag, the spot's click included.
  ASSERT_EQ(shapes().size(), before.size() + 4);

  ASSERT_TRUE(shape(spot));
  EXPECT_EQ(shape(spot)->position, flir_sdk::IntPair(100, 120));
  EXPECT_EQ(shape(box)->position, flir_sdk::IntPair(200, 200));
  // Both corner pixels belong to the box: 240 - 200 + 1 = 41 wide and 235 - 200 + 1 = 36 high.
  EXPECT_EQ(shape(box)->size, flir_sdk::IntPair(41, 36));
  // An ellipse is kept as centre and half-axes: a drag from 400 to 440 gives centre 420 and
  // half-axis 20, and 300 to 340 gives 320 and 20.
  EXPECT_EQ(shape(ellipse)->position, flir_sdk::IntPair(420, 320));
  EXPECT_EQ(shape(ellipse)->size, flir_sdk::IntPair(20, 20));
  EXPECT_EQ(shape(line)->points, (std::vector<flir_sdk::IntPair>{{50, 400}, {300, 420}}));
  // The panel lists them at once, with values.
  ASSERT_EQ(window->_meas_table->rowCount(), static_cast<int>(before.size() + 4));
  EXPECT_TRUE(window->_meas_table->findItems(QString::fromStdString(box), Qt::MatchExactly).size() == 1);
  EXPECT_TRUE(shape(box)->max_temp.has_value());

  // Select the box by pressing inside it and drag it 10 right and 5 down.
  use(MeasureTool::select);
  // The press at (220, 220) lies inside the box and away from its corners, so the whole box moves:
  // 200 + 10 = 210 and 200 + 5 = 205, with the size unchanged.
  drag({220, 220}, {230, 225});
  EXPECT_EQ(shape(box)->position, flir_sdk::IntPair(210, 205));
  EXPECT_EQ(shape(box)->size, flir_sdk::IntPair(41, 36));
  ASSERT_TRUE(tools->selection());
  EXPECT_EQ(tools->selection()->mtype, "rectangle");
  // Table rows are in the order of the image's measurements, so the index of the selected shape is
  // also its row.
  EXPECT_EQ(window->_meas_table->currentRow(), static_cast<int>(*find_shape(shapes(), *tools->selection())));

  // The selected box's bottom-right handle reshapes it from its top-left corner.
  drag({250, 240}, {260, 246});
  EXPECT_EQ(shape(box)->position, flir_sdk::IntPair(210, 205));
  EXPECT_EQ(shape(box)->size, flir_sdk::IntPair(51, 42));
  // A line's first end moves on its own; the line keeps its direction.
  drag({175, 410}, {175, 410});
  drag({50, 400}, {40, 390});
  EXPECT_EQ(shape(line)->points, (std::vector<flir_sdk::IntPair>{{40, 390}, {300, 420}}));

  // A row of the table selects its shape, and the canvas selects the row.
  window->_meas_table->selectRow(0);
  ASSERT_TRUE(tools->selection());
  EXPECT_EQ(find_shape(shapes(), *tools->selection()), 0u);

  // Select the ellipse and delete it with the tool bar's Delete.
  drag({420, 320}, {420, 320});
  ASSERT_TRUE(tools->selection());
  EXPECT_EQ(tools->selection()->mtype, "ellipse");
  tools->toolbar()->delete_action()->trigger();
  EXPECT_FALSE(shape(ellipse));
  // Deleting also clears the selection, so nothing refers to a shape that is gone.
  EXPECT_FALSE(tools->selection());

  const QString copy = folder.filePath("copy.jpg");
  {
    testing::ModalAnswerer errors;
    window->_save_thermal(copy);
    ASSERT_TRUE(errors.seen().empty());
  }
  // A separate image read from the saved file, so the checks below see what was written and not
  // the window's state.
  flir_sdk::ThermalImage reopened(copy.toStdString());
  const auto kept = reopened.get_measurements();
  // Four shapes were added and the ellipse was deleted, which leaves three more than the file had.
  EXPECT_EQ(kept.size(), before.size() + 3);
  std::map<std::string, flir_sdk::MeasurementData> by_label;
  for (const auto& measurement : kept) by_label.emplace(measurement.label, measurement);
  // Must hold before the at() calls below, which throw for a label that is missing.
  ASSERT_TRUE(by_label.contains(spot) && by_label.contains(box) && by_label.contains(line));
  EXPECT_FALSE(by_label.contains(ellipse));
  EXPECT_EQ(by_label.at(spot).position, flir_sdk::IntPair(100, 120));
  EXPECT_EQ(by_label.at(box).position, flir_sdk::IntPair(210, 205));
  EXPECT_EQ(by_label.at(box).size, flir_sdk::IntPair(51, 42));
  EXPECT_EQ(by_label.at(line).points, (std::vector<flir_sdk::IntPair>{{40, 390}, {300, 420}}));
}

TEST_F(MeasureToolsTest, EscapeCancelsADrawingThenDropsTheTool) {
  const size_t count = shapes().size();
  use(MeasureTool::box);
  use(MeasureTool::box);  // a second click keeps the tool: only Escape drops it
  ASSERT_EQ(tools->toolbar()->tool(), MeasureTool::box);
  mouse(QEvent::MouseButtonPress, at(10, 10), Qt::LeftButton);
  mouse(QEvent::MouseMove, at(60, 60), Qt::NoButton);
  // Shows that a drawing is really under way; otherwise the Escape below would be tested in the
  // wrong state.
  ASSERT_TRUE(tools->input()->busy());
  // The first Escape ends only the drawing. The release that follows must not add a shape, and the
  // box tool stays chosen for the next one.
  tools->toolbar()->escape_action()->trigger();
  mouse(QEvent::MouseButtonRelease, at(60, 60), Qt::LeftButton);
  EXPECT_EQ(shapes().size(), count);
  EXPECT_EQ(tools->toolbar()->tool(), MeasureTool::box);

  tools->toolbar()->escape_action()->trigger();
  EXPECT_EQ(tools->toolbar()->tool(), std::nullopt);
  // Without a tool a drag pans the picture, as it always did.
  const auto pan = canvas().get_pan();
  drag({10, 10}, {60, 60});
  EXPECT_EQ(shapes().size(), count);
  EXPECT_NE(canvas().get_pan(), pan);
}

TEST_F(MeasureToolsTest, ProfileReadsTheMatrixAlongTheLineInTheCurrentUnit) {
  use(MeasureTool::line);
  drag({20, 30}, {220, 130});
  ASSERT_FALSE(tools->plots()->isHidden()) << "drawing a line shows the plots";
  // Works out the expected pixels from the same end points and the matrix size, then compares them
  // with the plot one by one. The matrix is fetched on each call because its values are in the
  // current unit. An ASSERT here leaves only the lambda, not the test.
  const auto check_profile = [&](const QString& suffix) {
    const auto& samples = tools->plots()->profile()->samples();
    const auto matrix = window->_thermal_image->get_temperature_matrix();
    const auto pixels = segment_samples({20, 30}, {220, 130}, {matrix.cols(), matrix.rows()});
    ASSERT_EQ(samples.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      EXPECT_EQ(samples[i].pixel, pixels[i]);
      // The matrix is addressed row first, so y comes before x. The values must be equal exactly:
      // the profile takes matrix values as they are, without interpolation.
      EXPECT_EQ(samples[i].value, matrix.at(pixels[i].y(), pixels[i].x())) << i;
    }
    EXPECT_EQ(tools->plots()->profile()->unit_suffix(), suffix);
  };
  check_profile(QStringLiteral("°C"));
  // The pointer over the plot picks the sample under it, from first to last.
  ProfilePlot& plot = *tools->plots()->profile();
  // Renders the widget, so it has been painted at its present size before positions are looked up.
  plot.grab();
  // The left edge lies outside the plotted samples and gives none, while a point 11 pixels short
  // of the full width gives the last one.
  EXPECT_EQ(plot.sample_at(0), std::nullopt);
  EXPECT_EQ(plot.sample_at(plot.width() - 11), plot.samples().size() - 1);
  // Kept as a number before the unit changes, because the samples are then replaced by kelvin
  // values.
  const double first_celsius = tools->plots()->profile()->samples().front().value;

  window->_on_unit_menu_change(TemperatureUnit::KELVIN);
  check_profile(QStringLiteral(" K"));
  EXPECT_NEAR(tools->plots()->profile()->samples().front().value, first_celsius + 273.15, 1e-6);

  // Selecting something else leaves the profile empty with a hint.
  use(MeasureTool::spot);
  // A new spot becomes the selected shape, and a spot has no line to read a profile along.
  drag({5, 5}, {5, 5});
  EXPECT_TRUE(tools->plots()->profile()->samples().empty());
  EXPECT_FALSE(tools->plots()->profile()->message().isEmpty());
}

TEST_F(MeasureToolsTest, HistogramFollowsUnitAndParametersAndMarksTheSpan) {
  // The fitted zoom is the smaller of the two ratios, so the whole picture shows. A canvas of 900
  // x 600 would give 900 / 640 = 1.406 and 600 / 480 = 1.25, hence 1.25.
  const auto fits = [&] {
    const double fit = std::min(canvas().width() / 640.0, canvas().height() / 480.0);
    return std::abs(canvas().get_zoom() - fit) < 1e-9;
  };
  ASSERT_TRUE(fits());
  const int height_before = canvas().height();
  tools->toolbar()->plots_action()->trigger();
  ASSERT_FALSE(tools->plots()->isHidden());
  // Showing the dock leads to posted layout and resize events, and handling those can post more,
  // so one round might not be enough.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  // The dock took room from the canvas, and the fitted picture was fitted again.
  EXPECT_LT(canvas().height(), height_before);
  EXPECT_TRUE(fits());

  // The plot is a live reference, while the histograms taken from it below are copies. This lets
  // the Celsius one be compared after the unit has changed.
  const HistogramPlot& plot = *tools->plots()->histogram();
  const auto celsius = plot.histogram();
  const auto stats = window->_thermal_image->get_statistics();
  ASSERT_FALSE(celsius.counts.empty());
  EXPECT_DOUBLE_EQ(celsius.low, stats.min_temp);
  EXPECT_DOUBLE_EQ(celsius.high, stats.max_temp);
  // Each valid pixel is counted once: 640 x 480 = 307200 less the invalid ones.
  EXPECT_EQ(celsius.total, static_cast<size_t>(640 * 480) - stats.invalid_pixels);
  EXPECT_EQ(plot.unit_suffix(), "°C");
  ASSERT_TRUE(plot.span());
  EXPECT_EQ(*plot.span(), window->_thermal_image->get_scale_range());

  window->_on_unit_menu_change(TemperatureUnit::FAHRENHEIT);
  const auto fahrenheit = plot.histogram();
  EXPECT_EQ(plot.unit_suffix(), "°F");
  EXPECT_NEAR(fahrenheit.low, celsius.low * 1.8 + 32.0, 1e-3);
  EXPECT_NEAR(fahrenheit.high, celsius.high * 1.8 + 32.0, 1e-3);
  // A change of unit moves the limits but not the number of pixels counted.
  EXPECT_EQ(fahrenheit.total, celsius.total);
  EXPECT_NEAR(plot.span()->first, window->_thermal_image->get_scale_range().first, 1e-9);
  EXPECT_TRUE(tools->plots()->histogram_heading()->text().contains("°F"));

  // A parameter change refreshes the plots with the panel.
  window->_thermal_image.edit([](flir_sdk::ThermalImage& image) { image.set_emissivity(0.5); });
  window->_update_panel();
  const auto stats_low_emissivity = window->_thermal_image->get_statistics();
  EXPECT_NE(plot.histogram().high, fahrenheit.high);
  EXPECT_DOUBLE_EQ(plot.histogram().high, stats_low_emissivity.max_temp);

  // Dragging the span moves the marks.
  emit window->_range_slider->range_changed(800, 900);
  EXPECT_EQ(*plot.span(), std::make_pair(80.0, 90.0));

  // An isotherm colours the bars it paints, in the unit shown.
  window->_on_add_isotherm({IsothermKind::ABOVE, 100.0, 0.0, QColor(200, 0, 0)});
  ASSERT_EQ(plot.isotherms().size(), 1u);
  // The limit was given while Fahrenheit was shown and comes back as 100, with no conversion on
  // the way.
  EXPECT_NEAR(plot.isotherms()[0].low, 100.0, 1e-9);
  EXPECT_EQ(plot.isotherms()[0].color, QColor(200, 0, 0));
}

}  // namespace
}  // namespace quarn::viewer
