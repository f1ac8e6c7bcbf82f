// Editing the thermal parameters and isotherms from the side panel, on a
// synthetic radiometric file (one raw count everywhere), so no sample is
// needed: the panel's statistics follow each edit, Reset puts the file's
// values back, and both survive Save As and a reopen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "flir_sdk/sdk_values.h"
#include "flir_sdk/thermal_image.h"
#include "i18n/i18n.h"
#include "isotherm_panel.h"
#include "parameter_editor.h"
#include "temperature_histogram.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"
#include "viewer/synthetic_image.h"

namespace quarn::viewer {
namespace {

using flir_sdk::TemperatureUnit;

class ThermalEditingTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    std::string reason;
    // A failed ASSERT here skips the test body but not TearDown, where the window may then still
    // be null; reset() allows that.
    ASSERT_TRUE(engine_available(&reason)) << reason;
    i18n::set_language("en");
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("synthetic.jpg");
    // Each test writes its own 64 x 48 file into its own temporary folder, so edits and saves do
    // not reach other tests.
    testing::save_synthetic_image(path, 64, 48);
    window = std::make_unique<ThermalViewerApp>();
    window->_open_image(path);
    ASSERT_TRUE(window->_thermal_image);
  }
  void TearDown() override {
    window.reset();
    QtAppTest::TearDown();
  }

  // Looked up through the window on each call, so it also works after the window's editor pointer
  // has changed.
  QDoubleSpinBox* box(ThermalParameter parameter) { return window->_parameter_editor->spin_box(parameter); }
  // Asks the engine, not the panel, so that a test can tell a changed image from a changed label.
  double average() { return window->_thermal_image->get_statistics().avg_temp; }

  QTemporaryDir dir;
  QString path;
  std::unique_ptr<ThermalViewerApp> window;
};

TEST_F(ThermalEditingTest, EachEditChangesTheStatisticsAndReadOut) {
  struct Case {
    ThermalParameter parameter;
    double value;
  };
  // Each away from the file's value far enough to move the average.
  const Case cases[] = {
      {ThermalParameter::EMISSIVITY, 0.5},
      {ThermalParameter::REFLECTED_TEMP, 60.0},
      {ThermalParameter::DISTANCE, 2000.0},
      {ThermalParameter::ATMOSPHERIC_TEMP, 60.0},
      {ThermalParameter::HUMIDITY, 100.0},
      {ThermalParameter::EXT_OPTICS_TEMP, 80.0},
      {ThermalParameter::EXT_OPTICS_TRANSMISSION, 0.5},
  };
  // A span fixed in temperatures, as a drag of the span bar leaves it: the
  // colours then follow the changed temperatures too.
  window->_on_span_slider_changed(150, 350);
  const QString opened_average = window->_lbl_avg->text();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.parameter));
    // Each case starts from the file's values, so one parameter alone differs. Reset comes before
    // the readings below, or they would include the previous case.
    window->_parameter_editor->reset_button()->click();
    const double before = average();
    const QString shown_before = window->_lbl_avg->text();
    // A copy, because the edit below replaces what the window holds and the two pictures are
    // compared afterwards.
    const QImage picture_before = *window->_rendered_image;
    box(c.parameter)->setValue(c.value);
    EXPECT_NE(average(), before);
    EXPECT_NE(window->_lbl_avg->text(), shown_before) << "the panel's statistics follow at once";
    EXPECT_NE(*window->_rendered_image, picture_before) << "the picture is rendered again";
    // Every pixel has the same raw count, so a single pixel reads the same as the average.
    EXPECT_EQ(window->_get_temperature_at_pixel(3, 3).first, window->_lbl_avg->text());
  }
  window->_parameter_editor->reset_button()->click();
  EXPECT_EQ(window->_lbl_avg->text(), opened_average);
  EXPECT_EQ(window->_lbl_emissivity->text(), "0.950");
}

TEST_F(ThermalEditingTest, RangesUnitsAndTheReadOnlyRows) {
  box(ThermalParameter::EMISSIVITY)->setValue(5.0);  // beyond the range: clamped
  EXPECT_DOUBLE_EQ(window->_thermal_image->get_thermal_parameters().emissivity, 1.0);
  EXPECT_EQ(window->_lbl_emissivity->text(), "1.000");
  box(ThermalParameter::HUMIDITY)->setValue(30.0);  // percent in the panel, a fraction in the engine
  EXPECT_NEAR(window->_thermal_image->get_thermal_parameters().humidity, 0.30, 1e-6);
  EXPECT_EQ(window->_lbl_humidity->text(), "30.0%");

  window->_on_unit_menu_change(TemperatureUnit::FAHRENHEIT);
  QDoubleSpinBox* reflected = box(ThermalParameter::REFLECTED_TEMP);
  EXPECT_EQ(reflected->suffix(), "°F");
  // -20 x 9 / 5 + 32 = -4, and the lower limit is converted the same way. The tolerance of 0.05 is
  // half of the last decimal shown.
  EXPECT_NEAR(reflected->value(), -4.0, 0.05);      // -20 °C
  EXPECT_NEAR(reflected->minimum(), -148.0, 0.05);  // -100 °C
  reflected->setValue(86.0);
  window->_on_unit_menu_change(TemperatureUnit::CELSIUS);
  // The 86 was entered in Fahrenheit and is (86 - 32) x 5 / 9 = 30 °C in the engine; going back to
  // Celsius must not alter the stored temperature.
  EXPECT_NEAR(window->_thermal_image->get_thermal_parameters().reflected_temp, 30.0, 1e-3);
  EXPECT_EQ(window->_lbl_refl_temp->text(), "30.0°C");
  EXPECT_EQ(box(ThermalParameter::DISTANCE)->suffix(), " m");

  // One rounding for the panel and its spin box: 50 °C is 323.15 K.
  reflected->setValue(50.0);
  window->_on_unit_menu_change(TemperatureUnit::KELVIN);
  // 323.15 lies midway between two one-decimal texts, where two ways of rounding could give 323.1
  // and 323.2.
  EXPECT_EQ(window->_lbl_refl_temp->text(), "323.2 K");
  EXPECT_EQ(reflected->text(), window->_lbl_refl_temp->text());
}

TEST_F(ThermalEditingTest, ChangedParametersAndIsothermsSurviveSaveAsAndReopen) {
  box(ThermalParameter::EMISSIVITY)->setValue(0.8);
  box(ThermalParameter::DISTANCE)->setValue(12.5);

  IsothermPanel* panel = window->_isotherm_panel;
  panel->kind_box()->setCurrentIndex(2);  // interval, in the unit shown
  window->_on_unit_menu_change(TemperatureUnit::FAHRENHEIT);
  // The bounds are read in the unit now shown: 50 and 104 °F are 10 and 40 °C, and the 212 °F
  // further down is 100 °C.
  panel->low_box()->setValue(50.0);
  panel->high_box()->setValue(104.0);
  panel->set_color(QColor(0, 200, 0));
  panel->add_button()->click();
  panel->kind_box()->setCurrentIndex(0);
  panel->low_box()->setValue(212.0);
  panel->add_button()->click();
  window->_on_unit_menu_change(TemperatureUnit::CELSIUS);
  ASSERT_EQ(panel->entries().size(), 2u);
  // Isotherms are described in the current unit, here Celsius again, although they were entered in
  // Fahrenheit.
  EXPECT_EQ(panel->entries()[0].description, "10.0°C … 40.0°C");
  EXPECT_EQ(panel->entries()[1].description, "≥ 100.0°C");
  // 20 °C lies inside the interval: the whole picture takes its colour.
  const QColor painted = window->_rendered_image->pixelColor(5, 5);
  EXPECT_TRUE(painted.green() > 150 && painted.red() < 60 && painted.blue() < 60)
      << painted.name().toStdString();

  const QString saved = dir.filePath("edited.jpg");
  window->_save_thermal(saved);
  window->_open_image(path);  // another image in between
  // The list belongs to the open image, so what is found after reopening has to come from the
  // saved file.
  EXPECT_TRUE(window->_isotherm_panel->entries().empty());
  window->_open_image(saved);

  const flir_sdk::ThermalParameters reopened = window->_thermal_image->get_thermal_parameters();
  EXPECT_NEAR(reopened.emissivity, 0.8, 1e-6);
  EXPECT_NEAR(reopened.distance, 12.5, 1e-4);
  EXPECT_NEAR(box(ThermalParameter::EMISSIVITY)->value(), 0.8, 1e-9);
  const auto& entries = window->_isotherm_panel->entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].description, "10.0°C … 40.0°C");
  EXPECT_EQ(entries[1].description, "≥ 100.0°C");

  // Reset goes back to the values of the file as opened now.
  box(ThermalParameter::EMISSIVITY)->setValue(0.3);
  window->_parameter_editor->reset_button()->click();
  EXPECT_NEAR(window->_thermal_image->get_thermal_parameters().emissivity, 0.8, 1e-6);

  // Removing one from its row's button.
  const size_t first = entries[0].id;
  // The id was copied out first, because removing changes the panel's list that entries refers to.
  window->_on_remove_isotherm(first);
  ASSERT_EQ(window->_isotherm_panel->entries().size(), 1u);
  EXPECT_EQ(window->_thermal_image->get_isotherm_ids(),
            std::vector<size_t>{window->_isotherm_panel->entries()[0].id});
}

TEST_F(ThermalEditingTest, EditorsFollowALanguageChangeAndANewImage) {
  window->_on_language_change("fi");
  ASSERT_NE(window->_parameter_editor, nullptr);
  // The image stays open through the language change, so the editor must come up enabled, and the
  // next edit must still reach the engine.
  EXPECT_TRUE(box(ThermalParameter::EMISSIVITY)->isEnabled());
  EXPECT_EQ(window->_parameter_editor->reset_button()->text(), "Palauta tiedoston arvot");
  box(ThermalParameter::EMISSIVITY)->setValue(0.6);
  EXPECT_NEAR(window->_thermal_image->get_thermal_parameters().emissivity, 0.6, 1e-9);
  // One decimal separator for the panel's labels and its spin boxes, whatever
  // the system's locale: the chosen language's.
  QLocale::setDefault(QLocale(QLocale::English));
  // The default locale is set to English first, so a comma can only come from the chosen language.
  // The 0.6 entered above must read 0,600 in Finnish and 0.600 in Japanese.
  for (const auto& [language, separator] :
       {std::pair{"fi", ','}, std::pair{"de", ','}, std::pair{"fr", ','}, std::pair{"es", ','},
        std::pair{"ja", '.'}, std::pair{"en", '.'}}) {
    window->_on_language_change(language);
    const QString shown = QStringLiteral("0") + QLatin1Char(separator) + QStringLiteral("600");
    EXPECT_EQ(window->_lbl_emissivity->text(), shown) << language;
    EXPECT_EQ(box(ThermalParameter::EMISSIVITY)->text(), shown) << language;
    EXPECT_TRUE(window->_lbl_refl_temp->text().contains(separator)) << language;
  }
  // The default locale holds for the whole process, so it is put back for later tests.
  QLocale::setDefault(QLocale::system());
}

TEST(TemperaturePercentile, NearestRankOverTheFiniteValues) {
  const double nan = std::nan("");
  // Ten finite values, 1 to 10, and two NaNs that do not count: 0.9 of 10 is rank 9, which holds
  // 9.0. Counting the NaNs would give 0.9 x 12 = 10.8 and a wrong rank. A fraction of 0 gives the
  // smallest value, and no finite value at all gives no result.
  const std::vector<double> values = {5.0, nan, 1.0, 4.0, 2.0, 3.0, nan, 10.0, 9.0, 8.0, 7.0, 6.0};
  EXPECT_EQ(temperature_percentile(values, 0.9), 9.0);
  EXPECT_EQ(temperature_percentile(values, 1.0), 10.0);
  EXPECT_EQ(temperature_percentile(values, 0.0), 1.0);
  EXPECT_EQ(temperature_percentile({nan, nan}, 0.9), std::nullopt);
}

TEST_F(ThermalEditingTest, TheAddRowStartsInsideTheImageInEveryUnit) {
  for (const TemperatureUnit unit :
       {TemperatureUnit::CELSIUS, TemperatureUnit::FAHRENHEIT, TemperatureUnit::KELVIN}) {
    window->_on_unit_menu_change(unit);
    const auto stats = window->_thermal_image->get_statistics();
    const double low = window->_isotherm_panel->low_box()->value();
    const double high = window->_isotherm_panel->high_box()->value();
    // This image is flat: its hottest tenth is every pixel.
    EXPECT_LE(low, stats.min_temp) << static_cast<int>(unit);
    // The low box must lie at or just below the image and the high box at or just above it, each
    // by less than one step of 0.1. Rounding to the nearest could turn a flat 20.06 into a low of
    // 20.1, above every pixel, and the isotherm would paint nothing.
    EXPECT_GT(low, stats.min_temp - 0.1) << static_cast<int>(unit);
    EXPECT_GE(high, stats.max_temp) << static_cast<int>(unit);
    EXPECT_LT(high, stats.max_temp + 0.1) << static_cast<int>(unit);
  }
  // Added as proposed, the isotherm paints part of the picture.
  window->_on_unit_menu_change(TemperatureUnit::CELSIUS);
  const QImage before = *window->_rendered_image;
  window->_isotherm_panel->add_button()->click();
  ASSERT_EQ(window->_thermal_image->get_isotherms().size(), 1u);
  EXPECT_NE(*window->_rendered_image, before);
}

TEST_F(ThermalEditingTest, AnIsothermIsEditedInPlace) {
  window->_on_unit_menu_change(TemperatureUnit::FAHRENHEIT);
  // The bounds are given in the unit shown: 50 to 68 °F is 10 to 20 °C.
  window->_on_add_isotherm({IsothermKind::INTERVAL, 50.0, 68.0, QColor(0, 191, 0)});
  ASSERT_EQ(window->_isotherm_panel->entries().size(), 1u);
  const size_t id = window->_isotherm_panel->entries()[0].id;

  IsothermPanel& panel = *window->_isotherm_panel;
  // Loads the isotherm into the add row, whose button then applies the change to this id instead
  // of adding a new one.
  panel.edit(id);
  EXPECT_EQ(panel.editing(), id);
  EXPECT_EQ(panel.add_button()->text(), "Apply");
  EXPECT_NEAR(panel.low_box()->value(), 50.0, 0.05);
  EXPECT_NEAR(panel.high_box()->value(), 68.0, 0.05);
  // Looked up by kind, so the test does not depend on the order of the list entries.
  panel.kind_box()->setCurrentIndex(panel.kind_box()->findData(static_cast<int>(IsothermKind::ABOVE)));
  panel.low_box()->setValue(86.0);
  panel.set_color(QColor(0, 0, 200));
  panel.add_button()->click();

  const auto isotherms = window->_thermal_image->get_isotherms();
  ASSERT_EQ(isotherms.size(), 1u) << "changed, not added";
  EXPECT_EQ(isotherms[0].type.type, flir_sdk::ISOTHERM_ABOVE);
  EXPECT_NEAR(isotherms[0].type.value.above.cutoff.value, 30.0, 1e-6);  // 86 °F in degrees Celsius
  EXPECT_EQ(isotherms[0].color.b, 200);
  // Applying ends the edit, and the row goes back to adding; otherwise the next click would change
  // the same isotherm again.
  EXPECT_FALSE(panel.editing());
  EXPECT_EQ(panel.add_button()->text(), "Add");
}

}  // namespace
}  // namespace quarn::viewer
