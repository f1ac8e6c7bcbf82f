/*
 * Changes the language of a live viewer window and checks that translated texts change while
 * values, navigation, zoom and slider stay. A snapshot of the panel is taken before the change and
 * compared after it, once pending events have removed the old widgets. Other tests cover how the
 * user manual is named and found, the warning when it is missing, and the about box. Handlers that
 * open a modal box run with an answerer in place, since they return only when the box is closed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdlib>

#include "i18n/i18n.h"
#include "image_canvas.h"
#include "manual.h"
#include "menus_test_support.h"
#include "range_slider.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

QString tr_text(const char* key) {
  return QString::fromStdString(i18n::t(key));
}

// Everything of the panel that must survive a language change.
struct PanelValues {
  QStringList rows;
  QStringList measurement_cells;
  bool previous_enabled = false;
  bool next_enabled = false;

  // Compares every field, so a field added later is included without further work.
  bool operator==(const PanelValues&) const = default;
};

// Reads the widgets through the window's current pointers on each call. This matters because a
// language change replaces them.
PanelValues panel_values(const ThermalViewerApp& window) {
  PanelValues values;
  // The order is fixed: the test looks at rows[0], the minimum, to see whether the panel is
  // filled.
  for (QLabel* label :
       {window._lbl_min, window._lbl_max, window._lbl_avg, window._lbl_std, window._lbl_hot, window._lbl_cold,
        window._lbl_model, window._lbl_serial, window._lbl_lens, window._lbl_size, window._lbl_emissivity,
        window._lbl_distance, window._lbl_refl_temp, window._lbl_humidity, window._lbl_atm_temp}) {
    values.rows << label->text();
  }
  for (int row = 0; row < window._meas_table->rowCount(); ++row) {
    // Four cells are kept for each row, which is what the division by 4 in the test relies on.
    // Column 1 is left out of the comparison.
    for (int column : {0, 2, 3, 4}) values.measurement_cells << window._meas_table->item(row, column)->text();
  }
  values.previous_enabled = window._btn_prev->isEnabled();
  values.next_enabled = window._btn_next->isEnabled();
  return values;
}

class LanguageChangeTest : public QtAppTest {
 protected:
  // The language is shared by the process and would otherwise carry over into the next test.
  void TearDown() override {
    i18n::set_language("en");
    QtAppTest::TearDown();
  }
};

TEST_F(LanguageChangeTest, KeepsPanelValuesNavigationAndDisabledFusionItems) {
  const char* samples = std::getenv("QUARN_SAMPLES_DIR");
  if (!samples) GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set";
  // A thermal-only image with one box, in a folder of several images.
  const QString sample = QDir(QString::fromLocal8Bit(samples)).filePath("sc660_IR_2412.jpg");
  if (!QFileInfo(sample).isFile()) GTEST_SKIP() << "samples folder missing or lacks sc660_IR_2412.jpg";

  i18n::set_language("en");
  ThermalViewerApp window;
  {
    testing::ModalAnswerer errors;
    window._open_image(sample);
  }
  ASSERT_TRUE(window._thermal_image.has_value());
  // The sample must lie strictly between the first and last image of its folder, so that there is
  // an image to go to on either side.
  ASSERT_GT(window._folder_images.size(), 2);
  ASSERT_GT(window._folder_index, 0);
  ASSERT_LT(window._folder_index, window._folder_images.size() - 1);
  // Zoom and pan are set to values a reset or a new fit would be unlikely to give, so losing them
  // shows.
  window._canvas->set_zoom(1.7);
  window._canvas->set_pan(12, -5);

  const PanelValues before = panel_values(window);
  // "--" is what an empty panel shows. Without this check and the next, two empty panels would
  // compare equal and the test would prove nothing.
  ASSERT_NE(before.rows[0], "--");
  ASSERT_FALSE(before.measurement_cells.isEmpty());  // the file's box
  const QString title_before = window.windowTitle();
  const auto slider_values = window._range_slider->values();
  const auto slider_range = window._range_slider->range();
  const QString span_min_text = window._span_min_label->text();
  const int index_before = window._folder_index;
  const QStringList folder_before = window._folder_images;
  const int total = static_cast<int>(folder_before.size());

  window._on_language_change("ja");
  QApplication::processEvents();  // the old panel widgets go now

  EXPECT_EQ(i18n::get_language(), "ja");
  EXPECT_EQ(panel_values(window), before);
  // Four cells were stored per row, so 8 cells would mean 2 rows. A different count would mean
  // that rows were lost or added twice.
  EXPECT_EQ(window._meas_table->rowCount(), before.measurement_cells.size() / 4);
  EXPECT_EQ(window._lbl_nav_counter->text(),
            QString::fromStdString(
                i18n::t("nav.image_counter", {{"current", index_before + 1}, {"total", total}})));
  // The index counts from zero and the text from one, so index 4 shows as image 5. The literal
  // text shows that the Japanese wording is really in use, which the catalogue lookup above cannot
  // do.
  EXPECT_EQ(window._lbl_nav_counter->text(), QStringLiteral("画像 %1/%2").arg(index_before + 1).arg(total));
  EXPECT_EQ(window._btn_prev->text(), QStringLiteral("\u25C0  ") + tr_text("nav.previous_image"));
  EXPECT_EQ(window.menuBar()->actions().value(0)->text(), tr_text("menu.file"));
  EXPECT_EQ(window._status_label->text(), tr_text("status.ready"));

  // The rebuilt items must again reflect that this image has no visual picture: only the thermal
  // mode is enabled, and it is the checked one.
  for (const auto& [action, mode] : window._fusion_action_group) {
    EXPECT_EQ(action->isEnabled(), mode == flir_sdk::FusionMode::THERMAL_ONLY);
    EXPECT_EQ(action->isChecked(), mode == flir_sdk::FusionMode::THERMAL_ONLY);
  }
  for (const auto& [action, code] : window._lang_action_group) EXPECT_EQ(action->isChecked(), code == "ja");

  // What the rebuild does not touch.
  EXPECT_EQ(window.windowTitle(), title_before);
  EXPECT_DOUBLE_EQ(window._canvas->get_zoom(), 1.7);
  EXPECT_EQ(window._canvas->get_pan(), std::make_pair(12, -5));
  EXPECT_EQ(window._range_slider->values(), slider_values);
  EXPECT_EQ(window._range_slider->range(), slider_range);
  EXPECT_EQ(window._span_min_label->text(), span_min_text);
  EXPECT_EQ(window._folder_index, index_before);
  EXPECT_EQ(window._folder_images, folder_before);
  EXPECT_TRUE(window._thermal_image.has_value());

  // Going back shows that a second rebuild keeps the values too.
  window._on_language_change("en");
  QApplication::processEvents();
  EXPECT_EQ(panel_values(window), before);
  EXPECT_EQ(window._lbl_nav_counter->text(),
            QStringLiteral("Image %1 of %2").arg(index_before + 1).arg(total));
}

// The change must also work with no image to refill the panel from.
TEST_F(LanguageChangeTest, WithoutImageThePanelStaysEmpty) {
  ThermalViewerApp window;
  window._on_language_change("de");
  QApplication::processEvents();
  EXPECT_EQ(window._lbl_min->text(), "--");
  EXPECT_FALSE(window._btn_prev->isEnabled());
  EXPECT_EQ(window._lbl_no_meas->text(), tr_text("label.no_measurements"));
  EXPECT_EQ(window.windowTitle(), "Quarn Thermal Viewer");
}

TEST(ManualFileTest, NamesFoldersAndLookup) {
  // English has no language suffix; the other languages add an underscore and their code.
  EXPECT_EQ(_manual_file_name("en"), "thermal_viewer_manual.html");
  EXPECT_EQ(_manual_file_name("fi"), "thermal_viewer_manual_fi.html");
  EXPECT_EQ(_manual_file_name("ja"), "thermal_viewer_manual_ja.html");

  // The build tree finds the manuals of every offered language in the source's docs.
  const QStringList folders = _manual_folders();
  ASSERT_FALSE(folders.isEmpty());
  // Goes through the offered languages themselves, so adding one without its manual makes this
  // fail.
  for (const auto& language : i18n::SUPPORTED_LANGUAGES) {
    const auto found = _find_manual(_manual_file_name(language.code), folders);
    ASSERT_TRUE(found.has_value()) << std::string(language.code);
    EXPECT_TRUE(QFileInfo(*found).isAbsolute());
  }

  QTemporaryDir first;
  QTemporaryDir second;
  // Opening for writing creates an empty file, which is enough because the lookup only needs it to
  // exist.
  QFile english(QDir(second.path()).filePath("thermal_viewer_manual.html"));
  ASSERT_TRUE(english.open(QIODevice::WriteOnly));
  english.close();
  // The first folder lacks the file, so the search goes on to the second and returns the absolute
  // path there.
  EXPECT_EQ(_find_manual("thermal_viewer_manual.html", {first.path(), second.path()}),
            QFileInfo(english.fileName()).absoluteFilePath());
  // The English manual does not stand in for the Japanese one, even though it lies in a searched
  // folder.
  EXPECT_FALSE(_find_manual("thermal_viewer_manual_ja.html", {first.path(), second.path()}).has_value());
}

// Only the English manual exists in the folder, so the warning also shows that no other language's
// file is opened instead.
TEST_F(LanguageChangeTest, MissingManualWarnsNamingTheLanguagesFile) {
  QTemporaryDir docs;
  QFile english(QDir(docs.path()).filePath("thermal_viewer_manual.html"));
  ASSERT_TRUE(english.open(QIODevice::WriteOnly));
  english.close();

  i18n::set_language("ja");
  ThermalViewerApp window;
  testing::ModalAnswerer answerer;
  // Returns only after the warning is closed, so the answerer above has to be there first. The
  // folder is passed in to keep the real manuals out of the search.
  window._open_manual_from({docs.path()});
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].icon, QMessageBox::Warning);
  EXPECT_EQ(answerer.seen()[0].title, tr_text("menu.user_manual"));
  EXPECT_EQ(answerer.seen()[0].text, "Manual not found: thermal_viewer_manual_ja.html");
}

TEST_F(LanguageChangeTest, AboutBoxShowsTheTitleAndVersion) {
  i18n::set_language("de");
  ThermalViewerApp window;
  testing::ModalAnswerer answerer;
  window._on_about();
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, tr_text("menu.about"));
  // The heading follows the language, while the version line is the same literal text in German.
  EXPECT_EQ(answerer.seen()[0].text,
            QStringLiteral("<h3>%1</h3><p>Version 1.0</p>").arg(tr_text("app.viewer.title")));
}

}  // namespace
}  // namespace quarn::viewer
