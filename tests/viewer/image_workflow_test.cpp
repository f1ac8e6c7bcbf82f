// The image workflow on real camera files: open, render, read-out, failures,
// folder navigation, fusion fallback, palette from the file, zoom, span bar.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "i18n/i18n.h"
#include "image_canvas.h"
#include "menus_test_support.h"
#include "parameter_editor.h"
#include "range_slider.h"
#include "span_limits.h"
#include "support/thermal_file_fixtures.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"
#include "viewer_tables.h"
#include "viewer_text.h"
#include "zoom_label.h"

namespace quarn::viewer {
namespace {

using flir_sdk::FusionMode;
using flir_sdk::PalettePreset;
using flir_sdk::TemperatureUnit;

// These names are looked up with samples_file(). Some tests repeat the sizes and temperatures
// noted here as plain numbers (640 and 480 in the zoom checks, 22.6 to 35.4 in the read-out), so
// swapping a sample means adjusting those expectations too.
constexpr const char* kNoVisual = "sc660_IR_2412.jpg";   // 640 x 480, Iron, oracle 22.74 .. 35.25 °C
constexpr const char* kWithVisual = "e40_FLIR8565.jpg";  // 160 x 120, visual 2048 x 1536
constexpr const char* kRainbow = "a645sc_img_1.jpg";     // stored palette Rainbow
constexpr const char* kFff = "t420_frame_000000_le.fff";

// Runs the event loop rather than sleeping, so that timers and layout passes due in the meantime
// take effect. Each round handles events for up to about 10 ms, so the wait can overrun slightly.
void wait_ms(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Takes the text before the first character that is not a digit, a minus or a point: "22.7°C"
// gives 22.7 and "295.9 K" gives 295.9. The placeholder "--" survives the cut but does not
// convert, so it fails the test and yields 0. A text starting with "< " fails as well, because
// nothing is left before the cut.
double number_in(const QString& temperature_text) {
  bool ok = false;
  const double value = temperature_text.section(QRegularExpression("[^-0-9.]"), 0, 0).toDouble(&ok);
  EXPECT_TRUE(ok) << temperature_text.toStdString();
  return value;
}

// Gives each test its own window, temporary folder and English texts. The tests call the window's
// underscore members directly instead of clicking through menus, and use the helpers below to
// build files that load, fail to load or carry altered metadata.
class ImageWorkflowTest : public QtAppTest {
 protected:
  // The language is set before the window is built, since the tests compare literal English texts.
  // A failed assertion or a skip here keeps the test body from running, but TearDown still runs,
  // possibly with no window yet.
  void SetUp() override {
    QtAppTest::SetUp();
    i18n::set_language("en");
    std::string reason;
    ASSERT_TRUE(engine_available(&reason)) << "engine not loadable: " << reason;
    if (samples_file(kNoVisual).isEmpty() || samples_file(kWithVisual).isEmpty()) {
      GTEST_SKIP() << "samples folder missing or incomplete";
    }
    ASSERT_TRUE(folder.isValid());
    window = std::make_unique<ThermalViewerApp>();
  }
  void TearDown() override {
    // The window goes before the base fixture tears down, the reverse of the order in SetUp.
    window.reset();
    QtAppTest::TearDown();
  }

  // A link in the test folder to a sample, under another name.
  QString link(const char* sample, const QString& name) {
    const QString path = folder.filePath(name);
    // EXPECT is used in these helpers because the fatal ASSERT macros work only in functions that
    // return void. A failure is recorded and the caller goes on with the path.
    EXPECT_TRUE(QFile::link(samples_file(sample), path));
    return path;
  }
  QString garbage(const QString& name) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // This write stops at the first zero byte, so the text must not contain one. The QFile
    // destructor flushes and closes the file on return, before the caller opens the path.
    file.write("\xFF\xD8\xFF\xE0 this is not a thermal image");
    return path;
  }
  // Thermal by content (a FLIR segment), but no image the engine can open.
  QString damaged(const QString& name) {
    const QString path = folder.filePath(name);
    const quarn::test::Bytes bytes = quarn::test::jpeg(true);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is passed explicitly because binary data may contain zero bytes, which would end
    // a plain string write early.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
  }
  // A copy of the Iron sample whose palette record names another palette
  // (its colours stay Iron's).
  QString renamed_palette(const QString& name, const QByteArray& file_name, const QByteArray& display_name) {
    QFile in(samples_file(kNoVisual));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // The record holds its file name 0x20 bytes before its display name.
    qsizetype at = -1;
    // The explicit length of 5 makes the terminating zero part of the pattern, so longer words
    // that merely begin with "iron" do not match. A hit counts if "Iron" follows 0x20 bytes later,
    // and with several such places the last one wins. The search position is assigned in the
    // condition, and the increment steps past the hit so that it is not found again.
    for (qsizetype from = 0; (from = bytes.indexOf(QByteArray("iron\0", 5), from)) >= 0; ++from) {
      if (bytes.mid(from + 0x20, 5) == QByteArray("Iron\0", 5)) at = from;
    }
    EXPECT_GE(at, 0) << "no palette record";
    // Both names are padded with zeros, or cut, to exactly 0x20 bytes. The replacement therefore
    // keeps the file's length and every later offset: "bw.pal" becomes 6 characters and 26 zeros.
    bytes.replace(at, 0x20, file_name.leftJustified(0x20, '\0', true));
    bytes.replace(at + 0x20, 0x20, display_name.leftJustified(0x20, '\0', true));
    const QString path = folder.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
  }
  // Opens with every message box answered; returns what the boxes said.
  std::vector<testing::SeenDialog> open(const QString& path) {
    // The answerer must exist before the image is opened, because a modal box would otherwise
    // block the test waiting for a click. An empty result means that no box came up. Tests that
    // choose a button or look at the window while a box is up create their own answerer.
    testing::ModalAnswerer answerer;
    window->_open_image(path);
    return answerer.seen();
  }

  // gtest builds a new fixture object for each test, so files made here do not leak into the next
  // one. The folder is deleted with its contents when the fixture is destroyed.
  QTemporaryDir folder;
  std::unique_ptr<ThermalViewerApp> window;
};

// Covers the plain path through the window: open a file, compare title, status, picture and zoom,
// then read temperatures in two units and close.
TEST_F(ImageWorkflowTest, OpenRendersFitsAndReadsTemperatures) {
  const QString path = samples_file(kNoVisual);
  ASSERT_TRUE(open(path).empty());

  EXPECT_EQ(window->windowTitle(), QString("Quarn Thermal Viewer - ") + kNoVisual);
  EXPECT_EQ(window->_status_label->text(), "Ready");
  EXPECT_EQ(window->_file_path, path);
  ASSERT_TRUE(window->_thermal_image.has_value());
  ASSERT_TRUE(window->_rendered_image.has_value());
  EXPECT_EQ(window->_rendered_image->size(), QSize(640, 480));
  ASSERT_TRUE(window->_canvas->image().has_value());
  // Equal cache keys mean that the canvas holds the very picture the window rendered, not a second
  // rendering that happens to look alike. Other tests use the same key to tell whether a re-render
  // took place.
  EXPECT_EQ(window->_canvas->image()->cacheKey(), window->_rendered_image->cacheKey());
  EXPECT_EQ(window->_canvas->ir_size(), QSize(640, 480));
  EXPECT_FALSE(window->_has_visual_image);
  EXPECT_FALSE(window->_span_auto_check->isChecked());
  EXPECT_TRUE(window->_range_slider->isEnabled());

  // Zoom fitted to the canvas, and the label says so.
  const double fit = std::min(window->_canvas->width() / 640.0, window->_canvas->height() / 480.0);
  EXPECT_DOUBLE_EQ(window->_canvas->get_zoom(), std::clamp(fit, 0.05, 20.0));
  EXPECT_EQ(window->_zoom_label->text(), zoom_label_text(window->_canvas->get_zoom()));

  const auto [celsius, coordinates] = window->_get_temperature_at_pixel(320, 240);
  EXPECT_EQ(coordinates, "[320, 240]");
  EXPECT_TRUE(QRegularExpression("^-?\\d+\\.\\d°C$").match(celsius).hasMatch()) << celsius.toStdString();
  // The bounds are the sample's range of 22.74 to 35.25 °C, widened a little to leave room for
  // rounding.
  EXPECT_GE(number_in(celsius), 22.6);
  EXPECT_LE(number_in(celsius), 35.4);

  window->_on_unit_menu_change(TemperatureUnit::KELVIN);
  const QString kelvin = window->_get_temperature_at_pixel(320, 240).first;
  EXPECT_TRUE(kelvin.endsWith(" K")) << kelvin.toStdString();
  // Both numbers come from rounded texts. Rounding to one decimal can be off by 0.05 on each side,
  // together 0.10, so the tolerance lies just above that.
  EXPECT_NEAR(number_in(kelvin), number_in(celsius) + 273.15, 0.11);
  EXPECT_TRUE(window->_span_min_label->text().endsWith(" K"));
  // A position outside the 640 x 480 picture must give the placeholder rather than a number.
  EXPECT_EQ(window->_get_temperature_at_pixel(5000, 5000).first, "--");

  window->close();
  EXPECT_FALSE(window->_thermal_image.has_value()) << "closing the window closes the image";
}

// Walks through the ways of leaving an edited image and checks both the window and the file on
// disk after each answer.
TEST_F(ImageWorkflowTest, EditsAreNeverLostWithoutAsking) {
  struct Case {
    const char* action;  // "next", "open" or "close"
    const char* answer;  // the button clicked in the question
    bool moves_on;       // the edited image is left
    bool saved;          // the edit is in the file
  };
  const Case cases[] = {
      {"next", "Cancel", false, false}, {"next", "Discard", true, false},  {"next", "Save", true, true},
      {"open", "Cancel", false, false}, {"close", "Cancel", false, false}, {"close", "Discard", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " / " + c.answer);
    // Each row gets fresh copies, because the Save row rewrites a.jpg. Links would not do here, as
    // the samples themselves must stay unchanged.
    QTemporaryDir dir;
    const QString first = dir.filePath("a.jpg");
    ASSERT_TRUE(QFile::copy(samples_file(kNoVisual), first));
    // The second file gives the "next" rows somewhere to go.
    ASSERT_TRUE(QFile::copy(samples_file(kNoVisual), dir.filePath("b.jpg")));
    // The assignment destroys the previous row's window, so an edit kept by Cancel does not carry
    // over into this row.
    window = std::make_unique<ThermalViewerApp>();
    ASSERT_TRUE(open(first).empty());

    // Showing the image otherwise asks nothing; an edit does.
    window->_on_palette_change(PalettePreset::LAVA);
    EXPECT_FALSE(window->_thermal_image.modified());
    window->_on_parameter_edited(ThermalParameter::EMISSIVITY, 0.5);
    ASSERT_TRUE(window->_thermal_image.modified());

    // open() has already discarded its own answerer, so this one records just the boxes raised by
    // the action below.
    testing::ModalAnswerer answerer;
    answerer.button = QString::fromLatin1(c.answer);
    bool left = false;
    if (std::string(c.action) == "next") {
      window->_on_next_image();
      left = window->_file_path != first;
    } else if (std::string(c.action) == "open") {
      window->_on_open_file();
      // The "next" rows compare paths, but here leaving would show as the image being closed.
      left = !window->_thermal_image.has_value();
    } else {
      window->show();
      left = window->close();
    }
    // More boxes than the question are tolerated; the checks below look at the first one.
    ASSERT_GE(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].title, "Unsaved Changes");
    EXPECT_TRUE(answerer.seen()[0].text.contains("a.jpg"));
    EXPECT_EQ(left, c.moves_on);
    if (!c.moves_on) EXPECT_TRUE(window->_thermal_image.modified()) << "the edit is still there";
    // The file is read again through a separate object, so the check sees what was written to disk
    // and not what the window holds in memory.
    flir_sdk::ThermalImage reread(first.toStdString());
    // The comparison runs in both directions: rows without a save must find a value other than
    // 0.5. This relies on the sample not being stored with emissivity 0.5.
    EXPECT_EQ(std::abs(reread.get_thermal_parameters().emissivity - 0.5) < 1e-6, c.saved);
  }
}

// A failed open closes the thermal image but leaves the last picture, title, path and folder list
// in place.
TEST_F(ImageWorkflowTest, FailedOpenKeepsThePreviousPictureAndPlace) {
  const QString good = samples_file(kNoVisual);
  ASSERT_TRUE(open(good).empty());
  {
    // While the box is up the status bar no longer says the file is loading.
    testing::ModalAnswerer answerer;
    // The note is taken while the box is up. Reading the label after the call would not show what
    // the user saw behind the box.
    answerer.note = [&] { return window->_status_label->text(); };
    window->_open_image(garbage("first_broken.jpg"));
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen()[0].note, ui_text("status.ready"));
    // The failed open has closed the image, so the good file is opened again to get a sound
    // reference state for the comparisons below.
    ASSERT_TRUE(open(good).empty());
  }
  const qint64 picture_key = window->_rendered_image->cacheKey();
  const QString title = window->windowTitle();
  const QStringList folder_list = window->_folder_images;

  // The two entries fail differently: broken.jpg exists but has unusable content, missing.jpg was
  // not created at all.
  for (const QString& bad : {garbage("broken.jpg"), folder.filePath("missing.jpg")}) {
    const auto boxes = open(bad);
    ASSERT_EQ(boxes.size(), 1u) << bad.toStdString();
    EXPECT_EQ(boxes[0].title, "SDK Error");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(boxes[0].text.isEmpty());
    EXPECT_FALSE(window->_thermal_image.has_value());
    ASSERT_TRUE(window->_rendered_image.has_value());
    EXPECT_EQ(window->_rendered_image->cacheKey(), picture_key);
    EXPECT_EQ(window->_canvas->image()->cacheKey(), picture_key);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(window->_file_path, good);
    // The bad paths lie in the temporary folder and the good file in the samples folder, so a list
    // rebuilt on failure would show up here.
    EXPECT_EQ(window->_folder_images, folder_list);
    EXPECT_EQ(window->_status_label->text(), "Ready");
    // The picture is still visible, but with the image closed there is no temperature behind it.
    EXPECT_EQ(window->_get_temperature_at_pixel(1, 1).first, "--");
  }
  window->_on_span_slider_changed(200, 300);  // no image: ignored
  EXPECT_EQ(window->_rendered_image->cacheKey(), picture_key);
}

// The folder mixes files that belong in the list with ones that must be left out, and the names
// are chosen so that the order is predictable.
TEST_F(ImageWorkflowTest, StepsThroughTheFolderWithoutWrapping) {
  const QString a = link(kNoVisual, "a.jpg");
  // The upper-case extension checks that letter case does not keep a file out of the list.
  const QString b = link(kWithVisual, "b.JPG");
  const QString c = link(kFff, "c.fff");
  garbage(".hidden.jpg");
  garbage("notes.png");
  garbage("not_thermal.jpg");  // a JPEG without FLIR data: passed over

  ASSERT_TRUE(open(b).empty());
  EXPECT_EQ(window->_folder_images, (QStringList{a, b, c}));
  EXPECT_EQ(window->_folder_index, 1);
  // Packs the state of both buttons and the counter into one string: "1 0 Image 3 of 3" means back
  // enabled, forward disabled. The panel's widgets may be absent, so the pointers are tested first
  // and the callers skip the check without a panel.
  const auto nav_state = [&] {
    if (!window->_btn_prev || !window->_btn_next || !window->_lbl_nav_counter) return QString("no panel");
    return QString("%1 %2 %3")
        .arg(window->_btn_prev->isEnabled())
        .arg(window->_btn_next->isEnabled())
        .arg(window->_lbl_nav_counter->text());
  };
  if (window->_btn_prev) {
    EXPECT_EQ(nav_state(), "1 1 Image 2 of 3");
  }

  window->_on_next_image();
  EXPECT_EQ(window->_file_path, c);
  EXPECT_EQ(window->windowTitle(), "Quarn Thermal Viewer - c.fff");
  if (window->_btn_prev) {
    EXPECT_EQ(nav_state(), "1 0 Image 3 of 3");
  }
  window->_on_next_image();  // the last: nothing
  EXPECT_EQ(window->_file_path, c);
  EXPECT_EQ(window->_folder_index, 2);

  // Two steps back lead from index 2 to index 0.
  window->_on_prev_image();
  window->_on_prev_image();
  EXPECT_EQ(window->_file_path, a);
  if (window->_btn_prev) {
    EXPECT_EQ(nav_state(), "0 1 Image 1 of 3");
  }
  window->_on_prev_image();  // the first: nothing
  EXPECT_EQ(window->_folder_index, 0);

  // A file added later is found: the failed look-up rebuilds the list.
  const QString d = link(kNoVisual, "d.jpg");
  ASSERT_TRUE(open(d).empty());
  EXPECT_EQ(window->_folder_images, (QStringList{a, b, c, d}));
  EXPECT_EQ(window->_folder_index, 3);

  // A file of another folder rebuilds the list too.
  ASSERT_TRUE(open(samples_file(kNoVisual)).empty());
  EXPECT_TRUE(window->_folder_images.contains(samples_file(kWithVisual)));
  EXPECT_EQ(window->_folder_images.at(window->_folder_index), samples_file(kNoVisual));
}

// After a failed step the list position and the displayed file differ on purpose: the index moves
// to the broken entry while path and counter still describe the picture on screen.
TEST_F(ImageWorkflowTest, FailedStepStaysOnTheFailedEntry) {
  const QString a = link(kNoVisual, "a.jpg");
  // This file has to carry thermal content. One made by garbage() would be passed over when the
  // list is built, and the step would not fail.
  damaged("b.jpg");
  const QString c = link(kFff, "c.fff");
  ASSERT_TRUE(open(a).empty());
  const QString counter_before = window->_lbl_nav_counter ? window->_lbl_nav_counter->text() : QString();

  testing::ModalAnswerer answerer;
  window->_on_next_image();
  EXPECT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(window->_folder_index, 1);
  EXPECT_EQ(window->_file_path, a);
  if (window->_lbl_nav_counter) {
    EXPECT_EQ(window->_lbl_nav_counter->text(), counter_before);
  }
  // The step starts from index 1, the broken entry, and so reaches c.fff. Had the index stayed at
  // 0, each further step would try b.jpg again and the user could not get past it.
  window->_on_next_image();
  EXPECT_EQ(window->_file_path, c);
  EXPECT_EQ(window->_folder_index, 2);
}

// Opens a file with a photo, one without and the first again, to see how the fusion mode and its
// menu follow.
TEST_F(ImageWorkflowTest, ImageWithoutVisualFallsBackToThermalOnly) {
  ASSERT_TRUE(open(samples_file(kWithVisual)).empty());
  EXPECT_TRUE(window->_has_visual_image);
  window->_on_fusion_menu_change(FusionMode::MSX);
  ASSERT_EQ(window->_current_fusion_mode, FusionMode::MSX);

  ASSERT_TRUE(open(samples_file(kNoVisual)).empty());
  EXPECT_FALSE(window->_has_visual_image);
  EXPECT_EQ(window->_current_fusion_mode, FusionMode::THERMAL_ONLY);
  for (const auto& [action, mode] : window->_fusion_action_group) {
    // Without a photo, thermal only is both the one mode that can be chosen and the one that is
    // ticked.
    EXPECT_EQ(action->isEnabled(), mode == FusionMode::THERMAL_ONLY);
    EXPECT_EQ(action->isChecked(), mode == FusionMode::THERMAL_ONLY);
  }
  // The refused choice leaves thermal only checked.
  window->_on_fusion_menu_change(FusionMode::THERMAL_ONLY);
  EXPECT_EQ(window->_current_fusion_mode, FusionMode::THERMAL_ONLY);

  ASSERT_TRUE(open(samples_file(kWithVisual)).empty());
  EXPECT_TRUE(window->_has_visual_image);
  // The fallback is lasting: MSX, chosen for this file earlier, is available again but does not
  // come back by itself.
  EXPECT_EQ(window->_current_fusion_mode, FusionMode::THERMAL_ONLY);
  for (const auto& [action, mode] : window->_fusion_action_group) EXPECT_TRUE(action->isEnabled());
}

TEST_F(ImageWorkflowTest, FusionChangeKeepsThePicturesSizeOnScreen) {
  ASSERT_TRUE(open(samples_file(kWithVisual)).empty());
  window->_zoom_actual();
  // Odd values, one of them negative, make the rounding of the scaled pan visible below.
  window->_canvas->set_pan(41, -21);
  const int thermal_width = window->_rendered_image->width();
  ASSERT_EQ(thermal_width, 160);

  testing::ModalAnswerer answerer;
  window->_on_fusion_menu_change(FusionMode::VISUAL_ONLY);
  ASSERT_TRUE(answerer.seen().empty());
  EXPECT_EQ(window->_current_fusion_mode, FusionMode::VISUAL_ONLY);
  const int visual_width = window->_rendered_image->width();
  ASSERT_NE(visual_width, thermal_width) << "the visual rendering is expected larger";
  // Zoom and pan shrink by the ratio of the picture widths, so that the scene stays put. If the
  // visual rendering is 2048 wide, the factor is 160 / 2048 = 0.078125, above the zoom floor of
  // 0.05. The pan (41, -21) becomes 3.2 and -1.6, which the casts cut toward zero to (3, -1).
  const double factor = static_cast<double>(thermal_width) / visual_width;
  EXPECT_DOUBLE_EQ(window->_canvas->get_zoom(), std::max(0.05, factor));
  EXPECT_EQ(window->_canvas->get_pan(),
            std::make_pair(static_cast<int>(41 * factor), static_cast<int>(-21 * factor)));
  EXPECT_EQ(window->_zoom_label->text(), zoom_label_text(window->_canvas->get_zoom()));

  // The same mode again changes nothing.
  window->_on_fusion_menu_change(FusionMode::VISUAL_ONLY);
  EXPECT_EQ(window->_rendered_image->width(), visual_width);
}

// In every fusion view the pointer reads the sensor pixel the engine placed
// under it, and the shapes are drawn there.
TEST_F(ImageWorkflowTest, PointerAndShapesFollowTheEnginesPlacementInEveryFusionMode) {
  ASSERT_TRUE(open(samples_file(kWithVisual)).empty());
  ImageCanvas& canvas = *window->_canvas;
  const QSize sensor = canvas.ir_size();
  // The probe is off centre and uses a different fraction per axis, so swapped or mirrored axes
  // would not go unnoticed. On a 160 x 120 sensor it is the pixel (53, 30).
  const QPoint probe(sensor.width() / 3, sensor.height() / 4);
  for (const FusionMode mode : flir_sdk::ALL_FUSION_MODES) {
    SCOPED_TRACE(flir_sdk::to_string(mode));
    testing::ModalAnswerer answerer;
    window->_on_fusion_menu_change(mode);
    ASSERT_TRUE(answerer.seen().empty());
    window->_zoom_actual();  // one canvas pixel per picture pixel: the probe lands where intended
    const auto [x, y, width, height] = window->_thermal_image->infrared_area();
    ASSERT_TRUE(canvas.ir_area().has_value());
    EXPECT_EQ(*canvas.ir_area(), QRectF(x, y, width, height));

    // The centre of the probe pixel in the picture, then on the canvas.
    const QPointF in_picture(x + (probe.x() + 0.5) * width / sensor.width(),
                             y + (probe.y() + 0.5) * height / sensor.height());
    const QPointF on_canvas = canvas._img_to_canvas(in_picture);
    EXPECT_NEAR(canvas._meas_coord(probe.x() + 0.5, probe.y() + 0.5).x(), on_canvas.x(), 1e-9);
    QMouseEvent move(QEvent::MouseMove, on_canvas, canvas.mapToGlobal(on_canvas), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the cursor text can be read on the next
    // line without running the event loop.
    QCoreApplication::sendEvent(&canvas, &move);
    EXPECT_EQ(canvas.cursor_temp_text(), window->_get_temperature_at_pixel(probe.x(), probe.y()).first);

    // In views that show the whole photo, its corner lies outside the field.
    if (mode == FusionMode::VISUAL_ONLY || mode == FusionMode::PICTURE_IN_PICTURE) {
      // If the field began at the photo's edge, the corner probed below would lie inside it and
      // have a temperature.
      ASSERT_GT(x, 1.0) << "the field is expected inside the photo";
      const QPointF corner = canvas._img_to_canvas(QPointF(0.5, 0.5));
      QMouseEvent off_field(QEvent::MouseMove, corner, canvas.mapToGlobal(corner), Qt::NoButton, Qt::NoButton,
                            Qt::NoModifier);
      QCoreApplication::sendEvent(&canvas, &off_field);
      EXPECT_EQ(canvas.cursor_temp_text(), "--");
    }
  }
}

TEST_F(ImageWorkflowTest, PixelsBelowTheCalibrationReadAsBelowTheCamerasRange) {
  constexpr const char* kCold =
      "b60_FLIR_B60.jpg";  // a winter sky: at emissivity 0.80 some pixels have no temperature
  if (samples_file(kCold).isEmpty()) GTEST_SKIP() << "samples folder missing or lacks " << kCold;
  ASSERT_TRUE(open(samples_file(kCold)).empty());
  // The emissivity is set on the image directly, without going through the parameter editor, since
  // the test is about the read-out alone.
  window->_thermal_image.edit([](flir_sdk::ThermalImage& image) { image.set_emissivity(0.80); });
  const int width = window->_thermal_image->width();
  const int height = window->_thermal_image->height();
  std::optional<QPoint> cold;
  // Both loops also test the result, so the search ends at the first pixel without a temperature,
  // row by row from the top.
  for (int y = 0; y < height && !cold; ++y) {
    for (int x = 0; x < width && !cold; ++x) {
      if (std::isnan(window->_thermal_image->get_temperature_at(x, y))) cold = QPoint(x, y);
    }
  }
  ASSERT_TRUE(cold.has_value()) << "the sample is expected to have pixels below the calibration";
  const auto info = window->_thermal_image->get_camera_info();
  ASSERT_TRUE(info.has_value());
  const QString text = window->_get_temperature_at_pixel(cold->x(), cold->y()).first;
  // The engine reports such a pixel as NaN. The window must turn that into the lower end of the
  // camera's range with "< " in front, in the unit being displayed.
  EXPECT_EQ(text, "< " + format_temperature(info->range_min, TemperatureUnit::CELSIUS));
  EXPECT_FALSE(text.contains("nan"));
}

TEST_F(ImageWorkflowTest, DamagedFileOpensWithANoteInTheStatusBar) {
  // The recording's first frame has a header CRC-32 over header and record
  // directory: flip a bit in an unused field of the first directory entry.
  constexpr const char* kRecording = "t1030sc_SampleCSQ.csq";
  QFile sample(samples_file(kRecording));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  QByteArray bytes = sample.readAll();
  ASSERT_GT(bytes.size(), 0x40);
  // The detour through uint8_t matters where char is signed: a byte of 0x80 would otherwise be
  // widened to 0xFFFFFF80 and overwrite the higher bytes when the parts are combined.
  const auto byte_at = [&](int at) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])); };
  // The offset is stored with its lowest byte first, so the bytes 40 00 00 00 mean 0x40.
  const uint32_t directory = byte_at(0x18) | byte_at(0x19) << 8 | byte_at(0x1A) << 16 | byte_at(0x1B) << 24;
  // Makes sure that the whole first entry, 0x20 bytes long, lies inside the file before one of its
  // bytes is changed.
  ASSERT_LT(directory + 0x20, static_cast<uint32_t>(bytes.size()));
  // Flipping a bit changes the byte whatever it held before, whereas writing a fixed value might
  // leave it as it was and the checksum intact.
  bytes[directory + 0x14] = static_cast<char>(bytes[directory + 0x14] ^ 0x01);
  const QString damaged = folder.filePath("damaged.csq");
  QFile out(damaged);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  // The file stays in scope until the end of the test, so it has to be closed here for the
  // buffered bytes to reach the disk before the window opens it.
  out.close();

  ASSERT_TRUE(open(samples_file(kRecording)).empty());
  // The window has not been shown, so isVisible() would be false in any case. isVisibleTo() tells
  // whether the label would appear once its window does. The untouched recording comes first, to
  // prove that the note below is caused by the flipped bit.
  EXPECT_FALSE(window->_warning_label->isVisibleTo(window.get()));
  ASSERT_TRUE(open(damaged).empty()) << "damage is reported, not refused";
  EXPECT_TRUE(window->_rendered_image.has_value());
  EXPECT_TRUE(window->_warning_label->isVisibleTo(window.get()));
  EXPECT_TRUE(window->_warning_label->text().startsWith(QStringLiteral("\u26A0 Warning: ")))
      << window->_warning_label->text().toStdString();
  EXPECT_TRUE(window->_warning_label->toolTip().contains("CRC-32"));
  // The note already on display has to be translated in place, without opening the file again.
  window->_on_language_change("de");
  EXPECT_TRUE(window->_warning_label->text().startsWith(QStringLiteral("\u26A0 Warnung: ")));
  window->_on_language_change("en");

  ASSERT_TRUE(open(samples_file(kFff)).empty());
  EXPECT_FALSE(window->_warning_label->isVisibleTo(window.get())) << "the next file starts without the note";
}

// Follows the palette from the file's record to the current preset and the ticks in the menu,
// including names the menu does not offer.
TEST_F(ImageWorkflowTest, StoredPaletteNameSelectsThePreset) {
  if (samples_file(kRainbow).isEmpty()) GTEST_SKIP() << "samples folder missing or lacks " << kRainbow;
  ASSERT_TRUE(open(samples_file(kRainbow)).empty());
  EXPECT_EQ(window->_current_palette, PalettePreset::RAINBOW);
  for (const auto& [action, preset] : window->_palette_action_group) {
    EXPECT_EQ(action->isChecked(), preset == PalettePreset::RAINBOW);
  }
  ASSERT_TRUE(open(samples_file(kNoVisual)).empty());
  EXPECT_EQ(window->_current_palette, PalettePreset::IRON);

  const qint64 before = window->_rendered_image->cacheKey();
  window->_on_palette_change(PalettePreset::LAVA);
  EXPECT_EQ(window->_current_palette, PalettePreset::LAVA);
  EXPECT_NE(window->_rendered_image->cacheKey(), before) << "a palette change re-renders";

  // A palette the menu names by another name is ticked; one it does not hold
  // is kept as stored, as the command line renders it, with nothing ticked.
  const auto ticked = [&] {
    // Gathers every ticked preset, so comparing with a list of one also proves that no second
    // entry is ticked.
    std::vector<PalettePreset> presets;
    for (const auto& [action, preset] : window->_palette_action_group)
      if (action->isChecked()) presets.push_back(preset);
    return presets;
  };
  ASSERT_TRUE(open(renamed_palette("gray.jpg", "bw.pal", "Gray")).empty());
  EXPECT_EQ(ticked(), std::vector{PalettePreset::BW});
  EXPECT_EQ(window->_thermal_image->get_palette_name(), "Gray");
  ASSERT_TRUE(open(renamed_palette("sepia.jpg", "sepia.pal", "Sepia")).empty());
  EXPECT_TRUE(ticked().empty());
  EXPECT_TRUE(window->_palette_from_file);
  EXPECT_EQ(window->_thermal_image->get_palette_name(), "Sepia") << "the stored palette is kept";
  // Rebuilding creates the menu entries anew, which could bring back a tick for a preset the
  // picture does not use.
  window->_build_menu();
  EXPECT_TRUE(ticked().empty()) << "a rebuilt menu ticks nothing either";
  // After a palette outside the menu, a known one must be ticked again.
  ASSERT_TRUE(open(samples_file(kRainbow)).empty());
  EXPECT_EQ(ticked(), std::vector{PalettePreset::RAINBOW});
}

TEST_F(ImageWorkflowTest, ZoomFitWaitsForTheCanvasToHaveASize) {
  ASSERT_TRUE(open(samples_file(kNoVisual)).empty());
  window->hide();
  // Without this the layout's minimum size could keep the canvas from shrinking to 1 x 1.
  window->_canvas->setMinimumSize(0, 0);
  window->_canvas->resize(1, 1);
  // Starting at 100% makes the next check meaningful: a fit to a 1 x 1 canvas would have changed
  // the label.
  window->_zoom_actual();
  window->_zoom_fit();
  EXPECT_EQ(window->_zoom_label->text(), "100%") << "no size yet: fit waits";
  window->_canvas->resize(400, 300);
  // Leaves time for the postponed fit to run. Both ratios are then 0.625 (400 / 640 and 300 /
  // 480).
  wait_ms(120);
  window->_canvas->resize(400, 300);  // a layout pass may have moved it meanwhile
  EXPECT_EQ(window->_zoom_label->text(), zoom_label_text(std::min(400 / 640.0, 300 / 480.0)))
      << "fit ran again once the canvas had a size";

  // A fitted picture follows the window's size; a zoomed one keeps its zoom.
  window->show();
  window->resize(900, 700);
  wait_ms(50);
  // Asking for a fit switches on following the window's size, which the next resize depends on;
  // zooming in further down ends it.
  window->_zoom_fit();
  window->resize(1300, 880);
  wait_ms(50);
  const QSize canvas = window->_canvas->size();
  EXPECT_EQ(window->_zoom_label->text(),
            zoom_label_text(std::min(canvas.width() / 640.0, canvas.height() / 480.0)));
  window->_zoom_in();
  const QString zoomed = window->_zoom_label->text();
  window->resize(900, 700);
  wait_ms(50);
  EXPECT_EQ(window->_zoom_label->text(), zoomed);
}

// Compares the slider and its labels with span_bar_state(), then changes the span by hand,
// switches to automatic and back.
TEST_F(ImageWorkflowTest, SpanBarFollowsStatisticsAndDragsReRenderAtOnce) {
  ASSERT_TRUE(open(samples_file(kNoVisual)).empty());
  // The reference stays usable because this test opens no other file after this point.
  auto& image = *window->_thermal_image;
  const flir_sdk::ImageStatistics stats = image.get_statistics();
  const SpanBarState expected = span_bar_state(stats.min_temp, stats.max_temp, image.get_scale_range());
  EXPECT_EQ(window->_range_slider->range(), std::make_pair(expected.lower, expected.upper));
  EXPECT_EQ(window->_range_slider->values(), std::make_pair(expected.low, expected.high));
  EXPECT_EQ(window->_span_min_label->text(),
            format_temperature(expected.low_value, TemperatureUnit::CELSIUS));
  EXPECT_EQ(window->_span_max_label->text(),
            format_temperature(expected.high_value, TemperatureUnit::CELSIUS));

  // Slider positions are tenths of a degree, so the new span begins 1.0 and ends 6.0 degrees above
  // the old lower end. If that was 227, the positions are 237 and 287, meaning 23.7 and 28.7 °C.
  const int low = expected.low + 10;
  const int high = expected.low + 60;
  const qint64 before = window->_canvas->image()->cacheKey();
  window->_on_span_slider_changed(low, high);
  EXPECT_EQ(window->_span_min_label->text(), format_temperature(low / 10.0, TemperatureUnit::CELSIUS));
  EXPECT_EQ(window->_span_max_label->text(), format_temperature(high / 10.0, TemperatureUnit::CELSIUS));
  const auto [span_low, span_high] = image.get_scale_range();
  EXPECT_NEAR(span_low, low / 10.0, 1e-9);
  EXPECT_NEAR(span_high, high / 10.0, 1e-9);
  EXPECT_NE(window->_canvas->image()->cacheKey(), before);
  EXPECT_EQ(window->_canvas->image()->cacheKey(), window->_rendered_image->cacheKey());

  const QString labels = window->_span_min_label->text() + window->_span_max_label->text();
  window->_on_span_slider_changed(300, 300);  // low >= high: ignored
  EXPECT_EQ(window->_span_min_label->text() + window->_span_max_label->text(), labels);

  window->_span_auto_check->setChecked(true);  // automatic: the data range, slider off
  EXPECT_FALSE(window->_range_slider->isEnabled());
  // Passing no stored range makes the expected handles follow the statistics alone.
  const SpanBarState automatic = span_bar_state(stats.min_temp, stats.max_temp, std::nullopt);
  EXPECT_EQ(window->_range_slider->values(), std::make_pair(automatic.low, automatic.high));
  const qint64 automatic_key = window->_canvas->image()->cacheKey();
  window->_on_span_slider_changed(low, high);  // ignored while automatic
  // With the slider off, a late change signal must not replace the automatic span.
  EXPECT_EQ(window->_canvas->image()->cacheKey(), automatic_key);

  window->_span_auto_check->setChecked(false);  // manual again: the picture stays
  EXPECT_TRUE(window->_range_slider->isEnabled());
  EXPECT_EQ(window->_canvas->image()->cacheKey(), automatic_key);
  // The range is read again because automatic mode may have replaced the one set by hand. The
  // handles must match what the image holds now, or the first drag would start from a wrong place.
  const auto [read_low, read_high] = image.get_scale_range();
  const SpanBarState manual = span_bar_state(stats.min_temp, stats.max_temp, std::pair{read_low, read_high});
  EXPECT_EQ(window->_range_slider->values(), std::make_pair(manual.low, manual.high));
}

}  // namespace
}  // namespace quarn::viewer
