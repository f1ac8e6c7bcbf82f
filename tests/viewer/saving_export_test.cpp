/*
 * Checks what the viewer writes to disk: the file format chosen from a path, the PNG export of the
 * rendered picture, and the saving of a thermal image under a new name. The window tests call the
 * menu handlers directly while a ModalAnswerer is alive to answer the dialogs, then compare the
 * files, the dialogs seen, and the window's title, path and status. The answerer has to exist
 * before the handler runs, since a modal dialog would otherwise wait for input. Export tests plant
 * a picture in the window, whereas the tests that save thermal data need a real camera sample and
 * skip without it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "i18n/i18n.h"
#include "image_canvas.h"
#include "menus_test_support.h"
#include "saving_format.h"
#include "saving_png.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

using flir_sdk::FileFormat;

// Only the last ending of the file name counts, in either case, and everything but ".fff" falls
// back to JPEG. A folder named "dir.fff" has no say, and a bare "fff" lacks the dot that would
// make it an ending.
TEST(SaveFormatTest, FormatFollowsThePathsEnding) {
  const std::vector<std::pair<QString, FileFormat>> cases = {
      {"x.fff", FileFormat::FFF},      {"x.FFF", FileFormat::FFF},
      {"/a.b/c.FfF", FileFormat::FFF}, {"x.jpg", FileFormat::JPEG},
      {"x.JPG", FileFormat::JPEG},     {"x.jpeg", FileFormat::JPEG},
      {"x", FileFormat::JPEG},         {"x.fff.jpg", FileFormat::JPEG},
      {"x.fffx", FileFormat::JPEG},    {"/dir.fff/image", FileFormat::JPEG},
      {"fff", FileFormat::JPEG},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(save_format_for_path(path), expected) << path.toStdString();
  }
}

// Colour type and bit depth straight from the PNG header.
struct PngHeader {
  quint32 width = 0;
  quint32 height = 0;
  int bit_depth = 0;
  int colour_type = 0;
};

// Reads the raw bytes because an image loader may convert the pixels and hide how they were
// stored. A PNG opens with an 8-byte signature, then the IHDR chunk: 4 bytes of length, 4 of type,
// 13 of data and 4 of checksum, 33 in all. That puts the type at 12, the width at 16, the height
// at 20, the bit depth at 24 and the colour type at 25.
PngHeader read_png_header(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.read(33);
  EXPECT_EQ(bytes.size(), 33);
  EXPECT_EQ(bytes.mid(12, 4), QByteArray("IHDR"));
  // PNG stores numbers with the highest byte first, so 37 is 0, 0, 0, 37. The cast to quint8 comes
  // before widening because a plain char of 128 or more may be negative and would fill the upper
  // bits with ones.
  const auto be32 = [&](int at) {
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
  };
  return {be32(16), be32(20), quint8(bytes[24]), quint8(bytes[25])};
}

QImage gradient_picture(int width, int height) {
  // This format keeps colour apart from alpha. Pixel (0, 0) has blue 90 under alpha 0, a colour
  // that premultiplied storage would lose, so an exact comparison after export catches such a
  // step.
  QImage picture(width, height, QImage::Format_RGBA8888);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture.setPixelColor(x, y, QColor(x * 5 % 256, y * 7 % 256, 90, (x + y) % 256));
  }
  return picture;
}

class SavingTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    i18n::set_language("en");
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<ThermalViewerApp>();
  }
  void TearDown() override {
    // Destroyed before the base TearDown, which then runs the deletions and events the window left
    // behind.
    window.reset();
    QtAppTest::TearDown();
  }

  QTemporaryDir dir;
  std::unique_ptr<ThermalViewerApp> window;
};

TEST_F(SavingTest, ExportWritesTheRenderedPictureAtItsOwnSizeWithAlpha) {
  const QImage picture = gradient_picture(37, 23);
  window->_rendered_image = picture;
  window->_canvas->set_image(picture);
  window->_canvas->set_zoom(3.0);  // the export ignores the view
  flir_sdk::MeasurementData spot("spot", "Sp1", 1);
  spot.position = flir_sdk::IntPair{5, 5};
  window->_canvas->set_measurements(std::vector{spot});  // and the overlays

  const QString path = dir.filePath("view");  // no extension is added
  testing::ModalAnswerer answerer(path);
  window->_on_export_png();

  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "Export PNG");
  ASSERT_TRUE(QFileInfo(path).isFile());
  const PngHeader header = read_png_header(path);
  EXPECT_EQ(header.width, 37u);
  EXPECT_EQ(header.height, 23u);
  EXPECT_EQ(header.bit_depth, 8);
  EXPECT_EQ(header.colour_type, 6);  // RGBA
  // Images of different formats do not compare equal, so the loaded picture is first brought to
  // the format of the source.
  const QImage written = QImage(path).convertToFormat(QImage::Format_RGBA8888);
  EXPECT_EQ(written, picture);
  EXPECT_EQ(window->_status_label->text(), "Ready");
}

TEST_F(SavingTest, ExportWithoutPictureOrWithCancelledDialogWritesNothing) {
  {
    // Without a rendered picture the handler must return before it opens the file chooser, hence
    // no dialog at all.
    testing::ModalAnswerer answerer;
    window->_on_export_png();
    EXPECT_TRUE(answerer.seen().empty());
  }
  window->_rendered_image = gradient_picture(4, 4);
  testing::ModalAnswerer cancel;  // empty answer cancels
  window->_on_export_png();
  EXPECT_EQ(cancel.seen().size(), 1u);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SavingTest, ExportFailureIsReportedAsSaveFailed) {
  window->_rendered_image = gradient_picture(4, 4);
  const QString path = dir.filePath("missing-folder/out.png");
  testing::ModalAnswerer answerer(path);
  window->_on_export_png();
  // The dialog itself may refuse a folder that does not exist; either way
  // nothing is written and any error is reported under "Save failed".
  EXPECT_FALSE(QFileInfo::exists(path));
  for (const auto& seen : answerer.seen()) {
    if (seen.class_name == "QMessageBox") {
      EXPECT_EQ(seen.title, "Save failed");
      EXPECT_EQ(seen.icon, QMessageBox::Critical);
    }
  }

  // Calling the writer directly tests its failures even if the dialog has refused the folder
  // above. Both a null image and a folder that does not exist must throw.
  EXPECT_THROW(write_rgba_png(QImage(), dir.filePath("null.png")), std::runtime_error);
  EXPECT_THROW(write_rgba_png(gradient_picture(2, 2), dir.filePath("no/such/dir.png")), std::runtime_error);
}

TEST_F(SavingTest, SaveWithoutImageDoesNothing) {
  // A path alone must not be enough to save: no thermal image is loaded, so the handlers may
  // neither write to it nor ask for another.
  window->_file_path = dir.filePath("old.jpg");
  const QString title = window->windowTitle();
  testing::ModalAnswerer answerer;
  window->_on_save();
  window->_on_save_as();
  EXPECT_TRUE(answerer.seen().empty());
  EXPECT_EQ(window->windowTitle(), title);
  EXPECT_EQ(window->_file_path, dir.filePath("old.jpg"));
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

QString sample_path(const char* name) {
  const char* samples = std::getenv("QUARN_SAMPLES_DIR");
  if (!samples) return {};
  const QString path = QDir(QString::fromLocal8Bit(samples)).filePath(QString::fromLatin1(name));
  return QFileInfo(path).isFile() ? path : QString();
}

TEST_F(SavingTest, SaveFailureLeavesTitleAndPathUnchanged) {
  const QString sample = sample_path("a320_file-20171218-161159.jpg");
  if (sample.isEmpty()) GTEST_SKIP() << "samples folder missing or lacks the A320 sample";
  {
    // Catches any error box raised while opening, which would otherwise block the run; the
    // assertion after the block then reports the failed opening.
    testing::ModalAnswerer open_errors;
    window->_open_image(sample);
  }
  ASSERT_TRUE(window->_thermal_image.has_value()) << "the sample did not open";
  const QString title = window->windowTitle();
  const auto path_before = window->_file_path;

  testing::ModalAnswerer answerer;
  // Bypasses the Save As chooser, so the single dialog expected is the error box.
  window->_save_thermal(dir.filePath("no/such/folder/out.fff"));
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "Save failed");
  EXPECT_EQ(answerer.seen()[0].icon, QMessageBox::Critical);
  EXPECT_FALSE(answerer.seen()[0].text.isEmpty());
  EXPECT_EQ(window->windowTitle(), title);
  EXPECT_EQ(window->_file_path, path_before);
  EXPECT_EQ(window->_status_label->text(), "Ready");
}

TEST_F(SavingTest, SaveAsFffThenReopen) {
  const QString sample = sample_path("a320_file-20171218-161159.jpg");
  if (sample.isEmpty()) GTEST_SKIP() << "samples folder missing or lacks the A320 sample";
  {
    testing::ModalAnswerer open_errors;
    window->_open_image(sample);
  }
  ASSERT_TRUE(window->_thermal_image.has_value()) << "the sample did not open";
  const QStringList folder_before = window->_folder_images;

  // The upper-case ending also checks that the format choice ignores case on the whole way through
  // saving. The target lies outside the sample's folder, so a folder list rebuilt on saving would
  // differ from the one kept above.
  const QString target = dir.filePath("copy.FFF");
  testing::ModalAnswerer answerer(target);
  window->_on_save_as();
  ASSERT_GE(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen()[0].title, "Save As");
  // Any dialog after the file chooser reports a failed save.
  ASSERT_EQ(answerer.seen().size(), 1u)
      << answerer.seen().back().title.toStdString() << ": " << answerer.seen().back().text.toStdString();
  EXPECT_EQ(window->_file_path, target);
  EXPECT_EQ(window->windowTitle(), "Quarn Thermal Viewer - copy.FFF");
  EXPECT_EQ(window->_folder_images, folder_before);  // still the old folder

  QFile written(target);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.read(3), QByteArray("FFF"));  // an FFF file, not a JPEG
  written.close();

  // Reads the copy back through the engine without the window, so the check rests on the file and
  // not on state the viewer still holds.
  flir_sdk::ThermalImage reopened(target.toStdString());
  EXPECT_EQ(reopened.width(), 320);
  EXPECT_EQ(reopened.height(), 240);
}

}  // namespace
}  // namespace quarn::viewer
