// The report picture and the temperature CSV of the File menu.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <memory>

#include "flir_sdk/temperature_csv.h"
#include "flir_sdk/thermal_image.h"
#include "i18n/i18n.h"
#include "i18n/i18n_test_support.h"
#include "image_canvas.h"
#include "menus_test_support.h"
#include "parameter_editor.h"
#include "report_exports.h"
#include "report_picture.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"
#include "viewer/synthetic_image.h"

namespace quarn::viewer {
namespace {

// Triggers the File menu's item with this text.
void trigger_file_item(ThermalViewerApp& window, const QString& text) {
  // The File menu is found by position, as the first entry of the menu bar, and its item by exact
  // visible text. Callers must therefore pass the wording of the language in force.
  QMenu* file_menu = window.menuBar()->actions().front()->menu();
  for (QAction* action : file_menu->actions()) {
    if (action->text() == text) {
      action->trigger();
      return;
    }
  }
  // This failure does not stop the caller, whose own check on the number of dialogs then fails
  // too.
  ADD_FAILURE() << "no File item " << text.toStdString();
}

QByteArray file_bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Only the last ending gives way to the suffix, so "a.b.fff" keeps its "a.b". Without an open file
// there is nothing to sit beside, and the proposal stays empty.
TEST(ReportExportNames, ProposalsSitBesideTheOpenFile) {
  EXPECT_EQ(export_proposal("/data/IR_2412.jpg", ".csv"), "/data/IR_2412.csv");
  EXPECT_EQ(export_proposal("/data/a.b.fff", "_report.png"), "/data/a.b_report.png");
  EXPECT_EQ(export_proposal("", ".csv"), "");
}

// The offset is in minutes: 360 before 02:22:23 is 20:22:23 on the previous day, so a caption left
// in UTC would show the wrong date.
TEST(ReportExportNames, CaptionInTheCamerasLocalTime) {
  i18n::testing::LanguageGuard guard;
  i18n::set_language("en");
  // 2013-05-10 02:22:23 UTC taken at UTC-6.
  const flir_sdk::DateTaken taken{1368152543, 335, -360};
  EXPECT_EQ(report_caption("IR.jpg", taken, 0.95),
            "IR.jpg  ·  Taken 2013-05-09 20:22:23  ·  Emissivity 0.950");
  EXPECT_EQ(report_caption("IR.jpg", std::nullopt, std::nullopt), "IR.jpg  ·  Taken --  ·  Emissivity --");
  i18n::set_language("fi");
  EXPECT_EQ(report_caption("IR.jpg", taken, 0.5),
            "IR.jpg  ·  Kuvattu 2013-05-09 20:22:23  ·  Emissiivisyys 0,500");  // the language's separator
}

// The cases fit the smallest whole factor that brings the width to at least 640, held between 1
// and 4. A width of 300 needs 3, since 600 falls short; 60 would need 11 but gets 4.
TEST(ReportPictureLayout, SmallPicturesAreEnlargedByWholeFactors) {
  EXPECT_EQ(report_zoom(640), 1);
  EXPECT_EQ(report_zoom(1024), 1);
  EXPECT_EQ(report_zoom(320), 2);
  EXPECT_EQ(report_zoom(300), 3);
  EXPECT_EQ(report_zoom(160), 4);
  EXPECT_EQ(report_zoom(60), 4);
}

class ReportExportTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    std::string reason;
    // A fatal failure here skips the test body, yet TearDown still runs; resetting the window is
    // harmless then because the pointer is still null.
    ASSERT_TRUE(engine_available(&reason)) << reason;
    // Set before the window is built, because the tests look up menu items and dialog titles by
    // their English text.
    i18n::set_language("en");
    ASSERT_TRUE(dir.isValid());
    path = dir.filePath("synthetic.jpg");
    testing::save_synthetic_image(path, 320, 240);
    window = std::make_unique<ThermalViewerApp>();
    window->_open_image(path);
    ASSERT_TRUE(window->_thermal_image);
  }
  void TearDown() override {
    // The window goes first, so that deletions and events it leaves queued are handled by the base
    // TearDown, inside this test.
    window.reset();
    QtAppTest::TearDown();
  }

  QTemporaryDir dir;
  QString path;
  std::unique_ptr<ThermalViewerApp> window;
};

TEST_F(ReportExportTest, CsvIsTheToolsFormatOfTheTemperaturesShown) {
  window->_parameter_editor->spin_box(ThermalParameter::EMISSIVITY)->setValue(0.5);
  const QString csv = dir.filePath("out.csv");
  write_temperatures_csv(*window, csv);
  const QByteArray written = file_bytes(csv);
  EXPECT_EQ(written.toStdString(),
            flir_sdk::temperature_csv_text(window->_thermal_image->get_temperature_matrix()));
  const QList<QByteArray> lines = written.split('\n');
  // Each row ends in a newline, so splitting gives one piece more than there are rows. In the same
  // way 320 columns are parted by 319 commas.
  ASSERT_EQ(lines.size(), 241);  // 240 rows and the empty text after the last newline
  EXPECT_EQ(lines[0].count(','), 319);
  const QByteArray first = lines[0].left(lines[0].indexOf(','));
  // Four decimals are written, so rounding may move a value by half of the last place, 0.00005.
  EXPECT_NEAR(first.toDouble(), window->_thermal_image->get_temperature_at(0, 0), 5e-5);
  EXPECT_NE(first, "20.0000") << "the edited emissivity counts";
}

TEST_F(ReportExportTest, MenuItemsWriteThroughTheirDialogs) {
  const QString csv = dir.filePath("menu.csv");
  {
    // The braces end this answerer before the next one is made, so each dialog gets its own file
    // name. Exactly one dialog seen also means that no error box followed the file chooser.
    testing::ModalAnswerer answerer(csv);
    trigger_file_item(*window, "Export temperatures as CSV");
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Export temperatures as CSV");
  }
  EXPECT_TRUE(QFile::exists(csv));

  const QString png = dir.filePath("report.png");
  {
    testing::ModalAnswerer answerer(png);
    trigger_file_item(*window, "Export report picture…");
    ASSERT_EQ(answerer.seen().size(), 1u);
  }
  const QImage written(png);
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.width(), report_picture_of(*window).width());

  // A folder that does not exist: reported as a failed save, nothing written.
  const QString missing = dir.filePath("no/such/dir.csv");
  EXPECT_THROW(write_temperatures_csv(*window, missing), std::runtime_error);
  EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ReportExportTest, ReportPictureHoldsThePictureScaleShapesAndLines) {
  window->_thermal_image.edit([](flir_sdk::ThermalImage& image) {
    image.add_rectangle(10, 10, 100, 50);
    image.add_polyline({{100, 120}, {200, 120}}, false, false);
  });
  window->_update_panel();
  const QImage report = report_picture_of(*window);
  const QImage& picture = *window->_rendered_image;
  // The coordinates below are scaled by 2, so another factor has to stop the test here. Sensor
  // pixel (200, 200) is looked up at 24 + 2 * 200 = 424 in both directions.
  ASSERT_EQ(report_zoom(picture.width()), 2);
  const int margin = 24;
  // Enlarged twice, with the margin round it, then the scale, then the caption.
  EXPECT_GT(report.width(), 2 * picture.width() + 2 * margin + 40);
  EXPECT_GT(report.height(), 2 * picture.height() + 2 * margin + 10);
  // A pixel away from the shape shows the picture's own colour...
  EXPECT_EQ(report.pixelColor(margin + 2 * 200, margin + 2 * 200), picture.pixelColor(200, 200));
  // ...and the rectangle's outline and the line are drawn in white over it.
  for (const QPoint at : {QPoint(60, 10), QPoint(150, 120)}) {
    const QColor outline = report.pixelColor(margin + 2 * at.x(), margin + 2 * at.y());
    EXPECT_GT(outline.lightness(), 200) << at.x() << "," << at.y() << " " << outline.name().toStdString();
    EXPECT_NE(outline, picture.pixelColor(at)) << at.x() << "," << at.y();
  }
  // The scale's bar shows the palette: next to its top is the hottest colour.
  const int bar_x = margin * 2 + 2 * picture.width() + 6 + 8;
  const QColor hottest = window->_colour_scale->state().colors.back();
  bool found = false;
  // The bar's first row is not assumed: 40 rows from the margin down are searched. The three
  // channel differences may add up to 12, which leaves room for blending between neighbouring
  // colours.
  for (int y = margin; y < margin + 40 && !found; ++y) {
    const QColor drawn = report.pixelColor(bar_x, y);
    found = std::abs(drawn.red() - hottest.red()) + std::abs(drawn.green() - hottest.green()) +
                std::abs(drawn.blue() - hottest.blue()) <=
            12;
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace quarn::viewer
