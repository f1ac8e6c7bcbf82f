/*
 * Checks what the viewer window's side panel shows for given data. Most tests pass hand-built SDK
 * values straight to one of the window's show methods and read the result back from label texts,
 * table cells and widget visibility, so they need no image file. The fixture gives each test a new
 * window in English. The sample tests take the path from a file to the panel and are skipped when
 * their sample is not found. The temperature range texts are checked on free functions, without a
 * window.
 */
#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "image_canvas.h"
#include "side_panel_format.h"
#include "theme.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

using flir_sdk::MeasurementData;

// The panel puts the unit right after the number, so a space, where one is wanted, is part of the
// suffix: this one gives 35.8°C, while the " K" of the Kelvin cases gives 296.6 K.
const QString kCelsius = QStringLiteral("\u00B0C");

// A delta carries its result in delta_value, not in value. Each one made here has the same label
// and id, so a test that uses several can only tell the rows apart by position.
MeasurementData delta(double value) {
  MeasurementData m("delta", "Dt1", 4);
  m.delta_value = value;
  return m;
}

// The texts of one annotation or MeterLink row, left to right.
QStringList row_texts(QWidget* row) {
  QStringList texts;
  // Only direct children count, so a label nested deeper would be missed. They come in the order
  // in which they were added to the row, so left to right holds only while the row adds its labels
  // in that order.
  for (auto* label : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) texts << label->text();
  return texts;
}

QList<QWidget*> layout_widgets(QVBoxLayout* layout) {
  QList<QWidget*> widgets;
  for (int i = 0; i < layout->count(); ++i) {
    // Spacers and nested layouts have no widget and are skipped, so the result can be shorter than
    // the layout's count().
    if (QWidget* w = layout->itemAt(i)->widget()) widgets << w;
  }
  return widgets;
}

class SidePanelTest : public QtAppTest {
 protected:
  // The language is set before the window is made, since the expected texts, such as "No
  // measurements", are the English ones.
  void SetUp() override {
    QtAppTest::SetUp();
    i18n::set_language("en");
    window = std::make_unique<ThermalViewerApp>();
  }
  void TearDown() override {
    window.reset();
    QtAppTest::TearDown();
  }
  // The cell must hold an item, as item() returns null for an empty cell or a row that is not
  // there. Columns are 0 label, 1 type, 2 minimum, 3 maximum and 4 value.
  QString cell(int row, int column) { return window->_meas_table->item(row, column)->text(); }

  std::unique_ptr<ThermalViewerApp> window;
};

TEST_F(SidePanelTest, NewWindowShowsPlaceholders) {
  for (QLabel* label : {window->_lbl_min, window->_lbl_max, window->_lbl_avg, window->_lbl_std,
                        window->_lbl_hot, window->_lbl_cold, window->_lbl_model, window->_lbl_serial,
                        window->_lbl_lens, window->_lbl_size, window->_lbl_emissivity, window->_lbl_distance,
                        window->_lbl_refl_temp, window->_lbl_humidity, window->_lbl_atm_temp}) {
    EXPECT_EQ(label->text(), "--");
  }
  // isVisibleTo asks whether the widget would show if the panel did. isVisible would be false for
  // every widget here, as this test never shows the window.
  EXPECT_FALSE(window->_meas_table->isVisibleTo(window->_panel_inner));
  EXPECT_EQ(window->_meas_table->rowCount(), 0);
  EXPECT_TRUE(window->_lbl_no_meas->isVisibleTo(window->_panel_inner));
  EXPECT_TRUE(window->_lbl_no_text_annot->isVisibleTo(window->_panel_inner));
  EXPECT_TRUE(window->_lbl_no_meterlink->isVisibleTo(window->_panel_inner));
  EXPECT_EQ(window->_lbl_no_meas->text(), "No measurements");
  EXPECT_FALSE(window->_btn_prev->isEnabled());
  EXPECT_FALSE(window->_btn_next->isEnabled());
  EXPECT_EQ(window->_lbl_nav_counter->text(), "");
}

TEST_F(SidePanelTest, StatisticsCarryTheUnitSuffixIncludingKelvin) {
  flir_sdk::ImageStatistics stats;
  stats.min_temp = 296.64;
  stats.max_temp = 308.96;
  stats.avg_temp = 300.0;
  stats.std_dev = 1.26;
  stats.hot_spot = {120, 45};
  stats.cold_spot = {3, 7};
  // Numbers are rounded to one decimal, not cut: 308.96 becomes 309.0 and 1.26 becomes 1.3. The
  // deviation takes the unit too, and the hot and cold rows repeat the maximum and minimum ahead
  // of the pixel position.
  window->_show_statistics(stats, QStringLiteral(" K"));
  EXPECT_EQ(window->_lbl_min->text(), "296.6 K");
  EXPECT_EQ(window->_lbl_max->text(), "309.0 K");
  EXPECT_EQ(window->_lbl_avg->text(), "300.0 K");
  EXPECT_EQ(window->_lbl_std->text(), "1.3 K");
  EXPECT_EQ(window->_lbl_hot->text(), "309.0 K  (120, 45)");
  EXPECT_EQ(window->_lbl_cold->text(), "296.6 K  (3, 7)");

  stats.max_temp = 35.82;
  window->_show_statistics(stats, kCelsius);
  EXPECT_EQ(window->_lbl_hot->text(), QStringLiteral("35.8\u00B0C  (120, 45)"));
}

TEST_F(SidePanelTest, PixelsWithoutTemperatureNeverShowAsNumbers) {
  // A high-temperature camera looking at a cool scene: most pixels have none.
  flir_sdk::ImageStatistics stats;
  stats.min_temp = 301.24;
  stats.max_temp = 342.0;
  stats.avg_temp = 310.0;
  stats.std_dev = 2.0;
  stats.invalid_pixels = 1234;
  window->_show_statistics(stats, kCelsius);
  EXPECT_EQ(window->_lbl_min->text(), QStringLiteral("301.2\u00B0C"));
  EXPECT_EQ(window->_lbl_out_of_range->text(), "1234");
  EXPECT_TRUE(window->_lbl_out_of_range->parentWidget()->isVisibleTo(window->_panel_inner));

  // Every pixel outside: nothing to show but the count.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 307200 is 640 x 480, a whole image. The spots are left at (0, 0), a real pixel position, so
  // the hot and cold rows must go by the missing temperature and drop the position as well.
  stats = flir_sdk::ImageStatistics{nan, nan, nan, nan, {0, 0}, {0, 0}, 307200};
  window->_show_statistics(stats, kCelsius);
  for (QLabel* label : {window->_lbl_min, window->_lbl_max, window->_lbl_avg, window->_lbl_std,
                        window->_lbl_hot, window->_lbl_cold}) {
    EXPECT_EQ(label->text(), "--");
  }

  stats.invalid_pixels = 0;
  stats.min_temp = 20.0;
  window->_show_statistics(stats, kCelsius);
  EXPECT_FALSE(window->_lbl_out_of_range->parentWidget()->isVisibleTo(window->_panel_inner));

  // An unset reference (absolute zero) stays empty in every unit; a NaN spot shows as missing.
  for (const auto& [unit, zero] : std::vector<std::pair<QString, double>>{
           {kCelsius, -273.15}, {QStringLiteral("\u00B0F"), -459.67}, {QStringLiteral(" K"), 0.0}}) {
    // The three pairs are one temperature written in each unit: 0 K is -273.15 °C and -459.67 °F.
    // In Kelvin this means that a plain 0.0 counts as unset for a reference.
    MeasurementData reference("reference", "Rf1", 3);
    reference.value = zero;
    MeasurementData spot("spot", "Sp1", 1);
    spot.value = nan;
    window->_show_measurements({reference, spot}, unit);
    EXPECT_EQ(cell(0, 4), QString()) << unit.toStdString();
    EXPECT_EQ(cell(1, 4), "--") << unit.toStdString();
  }
}

TEST_F(SidePanelTest, MeasurementRowsByKind) {
  MeasurementData spot("spot", "Sp1", 1);
  spot.value = 23.44;
  spot.position = flir_sdk::IntPair{120, 45};
  MeasurementData unlabelled_box("rectangle", "", 7);
  unlabelled_box.min_temp = 20.04;
  unlabelled_box.max_temp = 30.06;
  unlabelled_box.avg_temp = 25.0;
  // The marker positions end up in the tooltips of the minimum and maximum cells. The polyline
  // below sets none, and its tooltip stays empty.
  unlabelled_box.has_min_marker = true;
  unlabelled_box.min_marker_pos = flir_sdk::IntPair{1, 2};
  unlabelled_box.has_max_marker = true;
  unlabelled_box.max_marker_pos = flir_sdk::IntPair{3, 4};
  MeasurementData polyline("polyline", "Pl1", 2);  // no values at all
  MeasurementData reference("reference", "Rf1", 3);
  reference.value = 21.0;

  // Rows keep the order of this list, and the checks below rely on it: the three deltas share a
  // label and are known only as rows 3 to 5.
  window->_show_measurements({spot, unlabelled_box, polyline, delta(2.5), delta(0.0), delta(-0.3), reference},
                             kCelsius);

  ASSERT_EQ(window->_meas_table->rowCount(), 7);
  EXPECT_TRUE(window->_meas_table->isVisibleTo(window->_panel_inner));
  EXPECT_FALSE(window->_lbl_no_meas->isVisibleTo(window->_panel_inner));

  EXPECT_EQ(cell(0, 0), "Sp1");
  EXPECT_EQ(cell(0, 1), "Spot");
  EXPECT_EQ(cell(0, 2), "--");
  EXPECT_EQ(cell(0, 3), "--");
  EXPECT_EQ(cell(0, 4), QStringLiteral("23.4\u00B0C"));
  EXPECT_EQ(window->_meas_table->item(0, 4)->toolTip(), "Position: (120, 45)");

  // Without a label the row falls back to # and the id.
  EXPECT_EQ(cell(1, 0), "#7");
  EXPECT_EQ(cell(1, 1), "Rectangle");
  EXPECT_EQ(cell(1, 2), QStringLiteral("20.0\u00B0C"));
  EXPECT_EQ(cell(1, 3), QStringLiteral("30.1\u00B0C"));
  EXPECT_EQ(window->_meas_table->item(1, 2)->toolTip(), QStringLiteral("\u2744 (1, 2)"));
  EXPECT_EQ(window->_meas_table->item(1, 3)->toolTip(), QStringLiteral("\U0001F525 (3, 4)"));
  EXPECT_EQ(window->_meas_table->item(1, 2)->foreground().color(), qcolor("fg_cold"));
  EXPECT_EQ(window->_meas_table->item(1, 3)->foreground().color(), qcolor("fg_hot"));

  EXPECT_EQ(cell(2, 1), "Polyline");
  EXPECT_EQ(cell(2, 2), "--");
  EXPECT_EQ(cell(2, 4), "--");
  EXPECT_TRUE(window->_meas_table->item(2, 2)->toolTip().isEmpty());

  EXPECT_EQ(cell(3, 1), "Delta");
  EXPECT_EQ(cell(3, 4), QStringLiteral("+2.5\u00B0C"));
  // Zero takes a plus sign like a positive delta, and a negative one keeps only its minus. The
  // reference below is positive too but gets no sign.
  EXPECT_EQ(cell(4, 4), QStringLiteral("+0.0\u00B0C"));
  EXPECT_EQ(cell(5, 4), QStringLiteral("-0.3\u00B0C"));
  EXPECT_EQ(cell(6, 1), "Reference");
  EXPECT_EQ(cell(6, 4), QStringLiteral("21.0\u00B0C"));

  // All rows show without the table's own scroll bar.
  const int expected_height = window->_meas_table->horizontalHeader()->height() +
                              window->_meas_table->verticalHeader()->defaultSectionSize() * 7 + 4;
  // The 7 in the sum is the number of measurements passed in, so both must change together. The 4
  // is a fixed extra beyond the header and the rows.
  EXPECT_EQ(window->_meas_table->height(), expected_height);
  EXPECT_EQ(window->_canvas->measurements().size(), 7u);
}

TEST_F(SidePanelTest, NoMeasurementsHidesTheTableAndClearsTheCanvas) {
  // One row comes first, so that the empty list has something to remove and the placeholder has to
  // come back.
  window->_show_measurements({delta(1.0)}, kCelsius);
  window->_show_measurements({}, kCelsius);
  EXPECT_EQ(window->_meas_table->rowCount(), 0);
  EXPECT_FALSE(window->_meas_table->isVisibleTo(window->_panel_inner));
  EXPECT_TRUE(window->_lbl_no_meas->isVisibleTo(window->_panel_inner));
  EXPECT_TRUE(window->_canvas->measurements().empty());
}

TEST_F(SidePanelTest, CameraAndParameterRows) {
  flir_sdk::CameraInfo info;
  info.model = "FLIR T640";
  info.lens = "FOL25";
  window->_show_camera_info(info);
  EXPECT_EQ(window->_lbl_model->text(), "FLIR T640");
  EXPECT_EQ(window->_lbl_serial->text(), "--");
  EXPECT_EQ(window->_lbl_lens->text(), "FOL25");
  // The texts of the previous camera must not stay when there is no camera data.
  window->_show_camera_info(std::nullopt);
  EXPECT_EQ(window->_lbl_model->text(), "--");
  EXPECT_EQ(window->_lbl_lens->text(), "--");

  flir_sdk::ThermalParameters params;
  params.emissivity = 0.95;
  params.distance = 1.0;
  params.reflected_temp = 20.0;
  params.humidity = 0.5;
  params.atmospheric_temp = 68.04;
  // The unit is only a suffix at this point: 20.0 stays 20.0, so temperatures have to be converted
  // before the call. Humidity is different: it comes as a fraction, and 0.5 becomes 50.0%.
  window->_show_thermal_parameters(params, QStringLiteral("\u00B0F"));
  EXPECT_EQ(window->_lbl_emissivity->text(), "0.950");
  EXPECT_EQ(window->_lbl_distance->text(), "1.00 m");
  EXPECT_EQ(window->_lbl_refl_temp->text(), QStringLiteral("20.0\u00B0F"));
  EXPECT_EQ(window->_lbl_humidity->text(), "50.0%");
  EXPECT_EQ(window->_lbl_atm_temp->text(), QStringLiteral("68.0\u00B0F"));
}

TEST_F(SidePanelTest, TextAnnotationsOneRowEach) {
  window->_show_text_annotations({{"Building", "North wing"}, {"Floor", "2"}});
  EXPECT_TRUE(window->_text_annot_container->isVisibleTo(window->_panel_inner));
  EXPECT_FALSE(window->_lbl_no_text_annot->isVisibleTo(window->_panel_inner));
  const auto rows = layout_widgets(window->_text_annot_layout);
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(row_texts(rows[0]), QStringList({"Building", "North wing"}));
  EXPECT_EQ(row_texts(rows[1]), QStringList({"Floor", "2"}));

  // An empty list has to take away the two rows from above, not just hide their container: the
  // layout itself ends up with no items.
  window->_show_text_annotations({});
  EXPECT_EQ(window->_text_annot_layout->count(), 0);
  EXPECT_FALSE(window->_text_annot_container->isVisibleTo(window->_panel_inner));
  EXPECT_TRUE(window->_lbl_no_text_annot->isVisibleTo(window->_panel_inner));
}

TEST_F(SidePanelTest, MeterLinkFromOneDeviceHasOneDeviceLine) {
  // Each reading is name, value, unit and device. The last one names no device and does not count
  // as a second one, so the shared device line stays.
  window->_show_meterlink({{"Temperature", 20.0, "\u00B0C", "MR77"},
                           {"Humidity", 45.0, "%", "MR77"},
                           {"Mixing ratio", 8.5, "g/kg", "MR77"},
                           {"Count", 3.0, "", ""}});
  const auto rows = layout_widgets(window->_meterlink_layout);
  ASSERT_EQ(rows.size(), 5);
  // The device line is itself a label, while the reading rows are containers of labels. The cast
  // gives null if a reading row came first.
  auto* device_line = qobject_cast<QLabel*>(rows[0]);
  ASSERT_NE(device_line, nullptr);
  EXPECT_EQ(device_line->text(), "Device: MR77");
  EXPECT_EQ(row_texts(rows[1]), QStringList({"Temperature", QStringLiteral("20.0 \u00B0C")}));
  EXPECT_EQ(row_texts(rows[2]), QStringList({"Humidity", "45.0 %"}));
  // Readings in °C and % show one decimal and the others here two, so 8.5 becomes 8.50. The space
  // before the unit stays when the unit is empty, hence the trailing space of Count below.
  EXPECT_EQ(row_texts(rows[3]), QStringList({"Mixing ratio", "8.50 g/kg"}));
  EXPECT_EQ(row_texts(rows[4]), QStringList({"Count", "3.00 "}));
  EXPECT_FALSE(window->_lbl_no_meterlink->isVisibleTo(window->_panel_inner));
}

TEST_F(SidePanelTest, MeterLinkFromTwoDevicesNamesEachRowsDevice) {
  window->_show_meterlink(
      {{"Temperature", 20.0, "\u00B0C", "MR77"}, {"Current", 1.234, "A", "CM83"}, {"Note", 1.0, "", ""}});
  const auto rows = layout_widgets(window->_meterlink_layout);
  ASSERT_EQ(rows.size(), 3);
  // With two device names there is no common line on top: three readings give three rows, and a
  // reading that names a device carries it as a third label. Note names none and has two labels.
  EXPECT_EQ(row_texts(rows[0]), QStringList({"Temperature", QStringLiteral("20.0 \u00B0C"), "MR77"}));
  EXPECT_EQ(row_texts(rows[1]), QStringList({"Current", "1.23 A", "CM83"}));
  EXPECT_EQ(row_texts(rows[2]), QStringList({"Note", "1.00 "}));

  window->_show_meterlink({});
  EXPECT_EQ(window->_meterlink_layout->count(), 0);
  EXPECT_TRUE(window->_lbl_no_meterlink->isVisibleTo(window->_panel_inner));
}

TEST_F(SidePanelTest, RowsOfEveryLanguageShowTheirTypesWhole) {
  // Both have the kind polyline, and the number of points decides the type shown. Two points give
  // a line and three a polyline; with no points at all, as in MeasurementRowsByKind, it is a
  // polyline as well.
  MeasurementData line("polyline", "Li1", 4);  // as the line tool draws it
  line.points = std::vector<flir_sdk::IntPair>{{0, 0}, {5, 5}};
  MeasurementData polyline("polyline", "Pl1", 5);
  polyline.points = std::vector<flir_sdk::IntPair>{{0, 0}, {5, 5}, {9, 0}};
  const std::vector<std::pair<MeasurementData, const char*>> rows = {
      {MeasurementData("spot", "", 3), "label.meas_spot"},
      {MeasurementData("rectangle", "Bx1", 6), "label.meas_rectangle"},
      {MeasurementData("ellipse", "El1", 7), "label.meas_ellipse"},
      {line, "label.meas_line"},
      {polyline, "label.meas_polyline"},
      {MeasurementData("reference", "Rf1", 8), "label.meas_reference"},
  };
  std::vector<MeasurementData> measurements;
  for (const auto& [measurement, key] : rows) measurements.push_back(measurement);
  // The window is really shown here, since the test measures a column width that the layout has to
  // settle.
  window->show();
  for (const char* language : {"en", "fi", "de", "ja", "es", "fr"}) {
    i18n::set_language(language);
    window->_rebuild_ui();
    window->_show_measurements(measurements, kCelsius);
    // Pending layout and resize events have to run before the column width is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(0, 0), "#3");
    EXPECT_EQ(window->_meas_table->horizontalHeaderItem(0)->text(),
              QString::fromStdString(i18n::t("label.meas_label")));
    const int type_width = window->_meas_table->horizontalHeader()->sectionSize(1);
    for (size_t row = 0; row < rows.size(); ++row) {
      const QString type = cell(static_cast<int>(row), 1);
      EXPECT_EQ(type, QString::fromStdString(i18n::t(rows[row].second))) << language;
      // The 6 pixels are room beside the text, on top of its own width.
      EXPECT_GE(type_width, window->_meas_table->fontMetrics().horizontalAdvance(type) + 6)
          << language << ": " << type.toStdString() << " is cut";
    }
  }
  i18n::set_language("en");
}

TEST_F(SidePanelTest, RefreshFromASampleAndFailedReadsKeepRows) {
  const QString sample = samples_file("sc660_IR_2412.jpg");
  if (sample.isEmpty()) GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set";
  std::string reason;
  ASSERT_TRUE(engine_available(&reason)) << "engine not loadable: " << reason;
  // The image is placed straight into the window, without _open_image, so that _update_panel alone
  // fills the rows.
  window->_thermal_image.emplace(sample.toStdString());
  window->_update_panel();
  EXPECT_EQ(window->_lbl_size->text(), "640 x 480");
  EXPECT_EQ(window->_lbl_emissivity->text(), "0.950");
  EXPECT_EQ(window->_lbl_distance->text(), "1.00 m");
  EXPECT_EQ(window->_lbl_humidity->text(), "50.0%");
  EXPECT_TRUE(window->_lbl_min->text().endsWith(kCelsius));
  EXPECT_GE(window->_meas_table->rowCount(), 1);
  EXPECT_TRUE(window->_lbl_no_text_annot->isVisibleTo(window->_panel_inner));

  QStringList rows;
  const auto kept_rows = [this] {
    QStringList texts;
    for (QLabel* label : {window->_lbl_min, window->_lbl_std, window->_lbl_hot, window->_lbl_emissivity,
                          window->_lbl_distance, window->_lbl_atm_temp}) {
      texts << label->text();
    }
    return texts;
  };
  rows = kept_rows();
  // A released image fails the statistics and parameter reads: those rows keep
  // their texts, and the failed measurement read counts as none.
  window->_thermal_image.edit([](flir_sdk::ThermalImage& image) { image.close(); });
  window->_update_panel();
  EXPECT_EQ(kept_rows(), rows);
  EXPECT_EQ(window->_meas_table->rowCount(), 0);
  EXPECT_TRUE(window->_lbl_no_meas->isVisibleTo(window->_panel_inner));
  window->_thermal_image.reset();
}

TEST(RangedTemperature, OutsideTheCamerasRangeNamesTheEnd) {
  const CalibratedRange range{-20.0, 120.0};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The cases turn on three rules. Both ends belong to the range, so -20.0 and 120.0 show as they
  // are. The value is compared before rounding: -20.04 would print as -20.0 but counts as below.
  // NaN with a range reads as below its lower end, and without one as dashes.
  const struct {
    double value;
    std::optional<CalibratedRange> range;
    const char* shown;
  } cases[] = {
      {25.04, range, "25.0\u00B0C"},           {-20.0, range, "-20.0\u00B0C"},
      {120.0, range, "120.0\u00B0C"},          {-20.04, range, "< -20.0\u00B0C"},
      {-134.1, range, "< -20.0\u00B0C"},       {120.3, range, "> 120.0\u00B0C"},
      {nan, range, "< -20.0\u00B0C"},          {nan, std::nullopt, "--"},
      {-134.1, std::nullopt, "-134.1\u00B0C"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ranged_temperature(c.value, c.range, kCelsius), QString::fromUtf8(c.shown)) << c.value;
  flir_sdk::CameraInfo no_range;
  EXPECT_FALSE(calibrated_range(no_range));
  EXPECT_FALSE(calibrated_range(std::nullopt));
}

TEST_F(SidePanelTest, PixelsOutsideTheCamerasRangeAreCountedAndShownAsSuch) {
  const QString sample = samples_file("b60_FLIR_B60.jpg");  // about -68 .. 0 °C, camera range -20 .. 120 °C
  if (sample.isEmpty()) GTEST_SKIP() << "samples folder missing: no b60_FLIR_B60.jpg";
  window->_open_image(sample);
  ASSERT_TRUE(window->_thermal_image);
  const auto state = window->_thermal_image.state();
  ASSERT_TRUE(state->statistics);
  // Guards the test itself: without a good number of such pixels the checks below would prove
  // little.
  EXPECT_GT(state->statistics->out_of_range_pixels, 1000u);
  EXPECT_TRUE(window->_lbl_out_of_range->parentWidget()->isVisibleTo(window->_panel_inner));
  // The row adds up two separate counts: pixels with no temperature and pixels whose temperature
  // lies outside the camera's range.
  EXPECT_EQ(window->_lbl_out_of_range->text(),
            QString::number(state->statistics->invalid_pixels + state->statistics->out_of_range_pixels));
  EXPECT_TRUE(window->_lbl_statistics_note->isVisibleTo(window->_panel_inner));
  // The coldest pixel lies below the range: the read-out says so.
  const auto [x, y] = state->statistics->cold_spot;
  EXPECT_EQ(window->_get_temperature_at_pixel(x, y).first, QString::fromUtf8("< -20.0\u00B0C"));
}

}  // namespace
}  // namespace quarn::viewer
