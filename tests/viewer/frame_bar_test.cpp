// The frame bar and stepping through a recording's frames in the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <span>
#include <vector>

#include "format_core/fff_frame_walk.h"
#include "frame_bar.h"
#include "i18n/i18n.h"
#include "menus_test_support.h"
#include "range_slider.h"
#include "saving_format.h"
#include "thermal_viewer_app.h"
#include "viewer/qt_app_fixture.h"

namespace quarn::viewer {
namespace {

constexpr const char* kCsq = "t1030sc_SampleCSQ.csq";  // 8 frames, 1024 x 768, JPEG-LS
constexpr const char* kSeq = "sc660_SampleSEQ.seq";    // 2 frames, 640 x 480
constexpr const char* kStill = "sc660_IR_2412.jpg";

TEST(FrameTime, MinutesSecondsMilliseconds) {
  // The time is rounded to milliseconds before it is split, so 59.9996 carries over into 1:00.000.
  // Minutes do not roll over into hours: 3725.25 s is 62 x 60 + 5.25. Negative and non-finite
  // times show as zero.
  const std::vector<std::pair<double, QString>> cases = {
      {0.0, "0:00.000"},      {1.5, "0:01.500"},  {59.9996, "1:00.000"},      {61.0125, "1:01.013"},
      {3725.25, "62:05.250"}, {-1.0, "0:00.000"}, {std::nan(""), "0:00.000"}, {INFINITY, "0:00.000"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(format_frame_time(seconds), text) << seconds;
}

TEST(SaveAsProposal, TheFileItselfOrANamedFrameBesideTheRecording) {
  // A still image proposes its own path. For a recording only the last suffix is dropped, so
  // run.2.seq keeps "run.2", and the zero-based frame index follows, padded to six digits. An
  // empty path stays empty even for a recording.
  EXPECT_EQ(save_as_proposal("/data/a/IR_1.jpg", false, 0), "/data/a/IR_1.jpg");
  EXPECT_EQ(save_as_proposal("/data/run.2.seq", true, 12), "/data/run.2_000012.jpg");
  EXPECT_EQ(save_as_proposal("", true, 3), "");
}

// Drives the bar without a window: the callback records each requested index and answers it
// through show_position, with a tenth of a second per frame as the time.
class FrameBarWidgetTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    i18n::set_language("en");
    bar = std::make_unique<FrameBar>();
    // Shows what it is asked for at once, as the window does.
    bar->_on_frame_requested = [this](size_t index) {
      requested.push_back(index);
      bar->show_position(index, index / 10.0);
    };
  }
  std::unique_ptr<FrameBar> bar;
  std::vector<size_t> requested;
};

TEST_F(FrameBarWidgetTest, StepsStayInsideTheFramesAndTheButtonsFollow) {
  // Frame 0 counts as shown from here on without being requested, which is why the list checked
  // below starts with 1.
  bar->set_frames(5, 10.0);
  EXPECT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->_position_label->text(), "Frame 1 of 5");
  EXPECT_FALSE(bar->_btn_previous->isEnabled());
  EXPECT_TRUE(bar->_btn_next->isEnabled());

  bar->request_step(-1);  // before the first: nothing asked
  bar->request_step(1);
  bar->request_last();
  bar->request_step(1);  // past the last: nothing asked
  bar->request_first();
  // The slider holds the zero-based index, so 3 reads as "Frame 4 of 5" and 3 / 10.0 as 0:00.300.
  // The callback calls show_position during the request, so a slider that echoed it back would add
  // extra entries to the list.
  bar->_slider->setValue(3);
  EXPECT_EQ(requested, (std::vector<size_t>{1, 4, 0, 3}));
  EXPECT_EQ(bar->_position_label->text(), "Frame 4 of 5");
  EXPECT_EQ(bar->_time_label->text(), "0:00.300");

  bar->request_last();
  EXPECT_FALSE(bar->_btn_next->isEnabled());
  EXPECT_FALSE(bar->_btn_last->isEnabled());
  EXPECT_TRUE(bar->_btn_first->isEnabled());

  // The language is shared by the whole program, and the label's text changes once retranslate is
  // called. The position survives the change, and English is put back for whatever runs next.
  i18n::set_language("de");
  bar->retranslate();
  EXPECT_EQ(bar->_position_label->text(), "Einzelbild 5 von 5");
  i18n::set_language("en");
}

TEST_F(FrameBarWidgetTest, HiddenWithItsKeysForASingleFrame) {
  QWidget window;
  bar->add_keys(&window);
  // The key actions belong to the window, so hiding the bar would not be enough to silence them;
  // they have to be disabled as well.
  bar->set_frames(3, 5.0);
  for (QAction* action : window.actions()) EXPECT_TRUE(action->isEnabled());
  bar->set_frames(1, 0.0);
  EXPECT_TRUE(bar->isHidden());
  for (QAction* action : window.actions())
    EXPECT_FALSE(action->isEnabled()) << "Space keeps its usual meaning";
}

TEST_F(FrameBarWidgetTest, PlayingRunsToTheLastFrameAndStops) {
  // Frame 0 is already on show, so playing asks for 1, 2 and 3. Playback advances while events are
  // processed, and the time limit turns a bar that does not stop into a failure instead of a hang.
  bar->set_frames(4, 240.0);
  bar->set_playing(true);
  EXPECT_TRUE(bar->playing());
  QElapsedTimer timer;
  timer.start();
  while (bar->playing() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_FALSE(bar->playing());
  EXPECT_EQ(requested, (std::vector<size_t>{1, 2, 3}));

  // Playing again from the last frame starts over.
  requested.clear();
  // The restart asks for frame 0 within the call itself, before events are processed again.
  bar->set_playing(true);
  ASSERT_FALSE(requested.empty());
  EXPECT_EQ(requested.front(), 0u);
  bar->set_playing(false);
}

// Runs the real window on sample recordings. A missing engine fails the test, whereas missing
// samples skip it; in both cases SetUp returns before the window is built and the test body does
// not run.
class FrameSteppingTest : public QtAppTest {
 protected:
  void SetUp() override {
    QtAppTest::SetUp();
    i18n::set_language("en");
    std::string reason;
    ASSERT_TRUE(engine_available(&reason)) << "engine not loadable: " << reason;
    if (samples_file(kCsq).isEmpty() || samples_file(kSeq).isEmpty() || samples_file(kStill).isEmpty()) {
      GTEST_SKIP() << "samples folder missing or incomplete";
    }
    window = std::make_unique<ThermalViewerApp>();
  }
  void TearDown() override {
    // The window is destroyed before the base fixture's own teardown runs. After a skipped setup
    // the pointer is null and reset does nothing.
    window.reset();
    QtAppTest::TearDown();
  }
  // Opens `path` and waits until the recording's index is complete, as the
  // window's timer would find it.
  void open_indexed(const QString& path) {
    // No event loop runs in this helper, so the window's timer cannot fire; the loop below calls
    // _follow_index itself until it reports completion. After 30 s it gives up without an
    // assertion of its own.
    window->_open_image(path);
    QElapsedTimer waited;
    waited.start();
    while (!window->_follow_index() && waited.elapsed() < 30000) QThread::msleep(2);
  }
  std::unique_ptr<ThermalViewerApp> window;
};

TEST_F(FrameSteppingTest, ARecordingShowsItsFramesOnOneSpan) {
  open_indexed(samples_file(kCsq));
  ASSERT_TRUE(window->_thermal_image.has_value());
  EXPECT_TRUE(window->_thermal_image.is_sequence());
  EXPECT_FALSE(window->_frame_bar->isHidden());
  EXPECT_EQ(window->_frame_bar->frame_count(), 8u);
  EXPECT_EQ(window->_frame_bar->_position_label->text(), "Frame 1 of 8");
  // The span taken on the first frame has to hold on the last one too, so that the same colour
  // means the same temperature while stepping.
  const auto span = window->_thermal_image->get_scale_range();

  window->_frame_bar->request_last();
  EXPECT_EQ(window->_thermal_image.frame_index(), 7u);
  EXPECT_EQ(window->_frame_bar->_position_label->text(), "Frame 8 of 8");
  const auto stepped_span = window->_thermal_image->get_scale_range();
  EXPECT_NEAR(stepped_span.first, span.first, 1e-6);
  EXPECT_NEAR(stepped_span.second, span.second, 1e-6);
  // The panel shows the shown frame's statistics.
  const auto stats = window->_thermal_image->get_statistics();
  // Only the start of the label is compared, since the unit follows the number. The number itself
  // has one decimal.
  EXPECT_TRUE(window->_lbl_max->text().startsWith(QString::number(stats.max_temp, 'f', 1)))
      << window->_lbl_max->text().toStdString();

  // The unit and palette chosen stay with the frames.
  window->_on_unit_menu_change(flir_sdk::TemperatureUnit::KELVIN);
  window->_on_palette_change(flir_sdk::PalettePreset::RAINBOW);
  // Stepping puts another frame in place, so this shows that the unit is applied to it again and
  // not left behind on the frame where it was chosen.
  window->_frame_bar->request_first();
  EXPECT_EQ(window->_thermal_image->get_temperature_unit(),
            static_cast<int32_t>(flir_sdk::TemperatureUnit::KELVIN));
  EXPECT_TRUE(window->_span_min_label->text().endsWith(" K"));
}

TEST_F(FrameSteppingTest, AFramesTimeComesFromItsOwnTimeStamp) {
  open_indexed(samples_file(kCsq));
  ASSERT_TRUE(window->_thermal_image.is_sequence());
  const auto first = window->_thermal_image->get_date_taken();
  window->_frame_bar->request_last();
  const auto last = window->_thermal_image->get_date_taken();
  ASSERT_TRUE(first && last) << "the recording's frames carry time stamps";
  // Whole seconds and milliseconds are subtracted apart and then joined: from 100 s 200 ms to 102
  // s 700 ms gives 2 + 0.5 = 2.5 s. The label counts from the first frame, not from the clock.
  const double seconds = static_cast<double>(last->utc_seconds - first->utc_seconds) +
                         (last->milliseconds - first->milliseconds) / 1000.0;
  EXPECT_EQ(window->_frame_bar->_time_label->text(), format_frame_time(seconds));
}

TEST_F(FrameSteppingTest, AStillImageAfterARecordingHidesTheBar) {
  open_indexed(samples_file(kSeq));
  EXPECT_FALSE(window->_frame_bar->isHidden());
  EXPECT_EQ(window->_frame_bar->frame_count(), 2u);
  window->_open_image(samples_file(kStill));
  EXPECT_FALSE(window->_thermal_image.is_sequence());
  EXPECT_TRUE(window->_frame_bar->isHidden());
  // Closing the window also lets go of the loaded image.
  window->close();
  EXPECT_FALSE(window->_thermal_image.has_value());
}

TEST_F(FrameSteppingTest, SaveOfAFrameAsksForANewFileAndLeavesTheRecording) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString recording = folder.filePath("run.seq");
  // Works on a copy, since this test goes through the save paths and the shared sample must stay
  // as it is.
  ASSERT_TRUE(QFile::copy(samples_file(kSeq), recording));
  const qint64 size = QFileInfo(recording).size();
  open_indexed(recording);
  window->_frame_bar->request_last();
  {
    // The answerer has to exist before the save is called, because a modal dialog blocks until
    // something answers it. Without a path it cancels, so nothing may be written.
    testing::ModalAnswerer cancel;
    window->_on_save();
    ASSERT_EQ(cancel.seen().size(), 1u);
    EXPECT_EQ(cancel.seen()[0].title, "Save As");
  }
  EXPECT_EQ(QFileInfo(recording).size(), size) << "the recording was written over";

  // The last of two frames has index 1, hence the 000001 in the name, in the same pattern that
  // save_as_proposal builds.
  const QString still = folder.filePath("run_000001.jpg");
  {
    testing::ModalAnswerer pick(still);
    window->_on_save_as();
  }
  EXPECT_EQ(QFileInfo(recording).size(), size);
  flir_sdk::ThermalImage saved(still.toStdString());
  EXPECT_EQ(saved.width(), 640);
  EXPECT_FALSE(saved.is_recording());
}

// The bar is there from the first frame on; the count and the damage of the
// frames behind it follow once they are indexed.
TEST_F(FrameSteppingTest, ADamagedFrameIsNamedOnceTheRecordingIsIndexed) {
  QFile sample(samples_file(kCsq));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  QByteArray bytes = sample.readAll();
  // The walk runs on the intact bytes, because the offset of frame 2 is needed to know where to do
  // the damage.
  const auto walk = quarn::walk_fff_frames(
      std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())));
  ASSERT_EQ(walk.frames.size(), 8u);
  // Frame 2's record directory is moved outside the file.
  const qsizetype directory_at = static_cast<qsizetype>(walk.frames[2].offset) + 0x18;
  // Writes F0 F0 F0 7F, which is 0x7FF0F0F0 read little-endian and 0xF0F0F07F read big-endian:
  // more than two billion either way. The first frame is untouched, so the recording still opens.
  for (int i = 0; i < 4; ++i) bytes[directory_at + i] = static_cast<char>(i == 3 ? 0x7F : 0xF0);
  QTemporaryDir folder;
  const QString damaged = folder.filePath("damaged.csq");
  QFile out(damaged);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(bytes);
  out.close();

  // Opened directly and not through open_indexed, so that the state before the index is complete
  // can be seen. Here the window's own timer does the following while events are processed.
  window->_open_image(damaged);
  ASSERT_TRUE(window->_thermal_image.is_sequence());
  EXPECT_FALSE(window->_frame_bar->isHidden()) << "shown before the index is complete";
  QElapsedTimer waited;
  waited.start();
  while (window->_index_timer->isActive() && waited.elapsed() < 30000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(2);
  }
  EXPECT_FALSE(window->_index_timer->isActive());
  EXPECT_EQ(window->_frame_bar->frame_count(), 8u);
  EXPECT_EQ(window->_frame_bar->_position_label->text(), "Frame 1 of 8");
  EXPECT_TRUE(window->_warning_label->toolTip().contains("frame 2 of 8 is damaged"))
      << window->_warning_label->toolTip().toStdString();
}

}  // namespace
}  // namespace quarn::viewer
