// The parts of many-file work that need no image: output naming, the
// ordered parallel runner, the progress line, input expansion, and the
// number and date texts of info.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "batch_inputs.h"
#include "flir_sdk/date_taken.h"
#include "flir_sdk/stored_float_text.h"
#include "ordered_runner.h"
#include "output_naming.h"
#include "progress_bar.h"
#include "tool_runner.h"

namespace quarn_tool {
namespace {

namespace fs = std::filesystem;

// Files are really created on disk, because the hard-link case below needs an existing file to
// link to.
TEST(OutputNaming, NamesFollowInputsAndNeverHitAnInputOrEachOther) {
  const fs::path dir = quarn_tool_test::scratch_dir("naming");
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  for (const char* name : {"a/IR_1.jpg", "b/IR_1.jpg", "a/IR_2.jpg", "a/IR_2.fff", "a/IR_3.jpg"})
    std::ofstream(dir / name) << "x";
  // The second member is the name the output follows, subfolder included: the last input lies
  // directly in a/ but is named sub/IR_3.jpg, so its output goes under sub/. Results come back in
  // the order of this list.
  const std::vector<BatchInput> inputs{{dir / "a/IR_1.jpg", "IR_1.jpg"},
                                       {dir / "b/IR_1.jpg", "IR_1.jpg"},
                                       {dir / "a/IR_2.jpg", "IR_2.jpg"},
                                       {dir / "a/IR_2.fff", "IR_2.fff"},
                                       {dir / "a/IR_3.jpg", "sub/IR_3.jpg"}};
  // Converting into the inputs' own folder: every plain name is an input.
  EXPECT_EQ(output_paths(inputs, dir / "a", ".jpg"),
            (std::vector<fs::path>{dir / "a/IR_1-2.jpg", dir / "a/IR_1-3.jpg", dir / "a/IR_2-2.jpg",
                                   dir / "a/IR_2-3.jpg", dir / "a/sub/IR_3.jpg"}));
  // No input lives in out/, so the first claim on a name gets it plain and the next gets -2.
  // IR_2.jpg and IR_2.fff differ only by extension and collide once both become IR_2.png.
  EXPECT_EQ(output_paths(inputs, dir / "out", ".png"),
            (std::vector<fs::path>{dir / "out/IR_1.png", dir / "out/IR_1-2.png", dir / "out/IR_2.png",
                                   dir / "out/IR_2-2.png", dir / "out/sub/IR_3.png"}));
  // Another name of an input (a hard link in the output folder) is an input too.
  fs::create_directories(dir / "links");
  // The linked path is not in the input list, yet it is the same file as a/IR_1.jpg. Comparing
  // path text alone would accept it, and writing there in place would change the input.
  fs::create_hard_link(dir / "a/IR_1.jpg", dir / "links/IR_1.jpg");
  EXPECT_EQ(output_paths({inputs[0]}, dir / "links", ".jpg").front(), dir / "links/IR_1-2.jpg");
}

// Jobs sleep for uneven times so they finish out of order, while the delivery callback must still
// see 0, 1, 2 and so on.
TEST(OrderedRunner, DeliversInInputOrderWhateverOrderWorkFinishes) {
  constexpr size_t kCount = 200;
  std::vector<int> delay(kCount);
  // A fixed seed gives the same delays of 0 to 2 ms in each run.
  std::mt19937 random(7);
  for (int& d : delay) d = static_cast<int>(random() % 3);
  // A plain vector without a lock: this relies on run_in_order making its delivery calls one at a
  // time.
  std::vector<size_t> delivered;
  std::atomic<int> running{0}, most_running{0};
  const std::atomic<bool> never{false};
  const size_t count = run_in_order(
      kCount, 4,
      [&](size_t i) {
        // Counts this job as well, so the value is the number of jobs inside the callback at this
        // moment.
        const int now = ++running;
        int seen = most_running;
        // Raises the maximum without a lock. A failed exchange reloads seen: with now 3 and seen
        // 2, if another thread stores 4 first, seen becomes 4 and the loop ends without lowering
        // it.
        while (now > seen && !most_running.compare_exchange_weak(seen, now)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay[i]));
        --running;
      },
      [&](size_t i) { delivered.push_back(i); }, never);
  EXPECT_EQ(count, kCount);
  // Must be fatal, since the loop below indexes delivered up to kCount.
  ASSERT_EQ(delivered.size(), kCount);
  for (size_t i = 0; i < kCount; ++i) EXPECT_EQ(delivered[i], i);
  EXPECT_LE(most_running.load(), 4);
  // Only two overlapping jobs are demanded, not four, because thread scheduling does not promise
  // that all the workers overlap.
  EXPECT_GE(most_running.load(), 2);
}

TEST(OrderedRunner, StopLeavesTheRestUnstartedAndDeliversWhatFinished) {
  std::atomic<bool> stop{false};
  std::atomic<size_t> started{0};
  std::vector<size_t> delivered;
  run_in_order(
      1000, 2,
      [&](size_t) {
        // The atomic increment gives each job its own number, so exactly one job sees 10 and sets
        // the flag. The other worker may start a job around that moment, which is why the final
        // count is only checked to be below 1000.
        if (++started == 10) stop = true;
      },
      [&](size_t i) { delivered.push_back(i); }, stop);
  EXPECT_LT(started.load(), 1000u);
  // A job that has started is still delivered after the stop, and the loop below shows that the
  // delivered indexes form an unbroken run from 0.
  EXPECT_EQ(delivered.size(), started.load());
  for (size_t i = 0; i < delivered.size(); ++i) EXPECT_EQ(delivered[i], i);
}

TEST(ProgressLine, ShowsCountRateAndTimeLeft) {
  // With nothing done there is no rate to divide by, so the rate and the time left are omitted.
  // The count is padded to the width of the total.
  EXPECT_EQ(ProgressBar::line(0, 40, 0.0), "[------------------------]  0/40");
  // 10 files in 2 s is 5 per second, and the remaining 30 take 6 s. A quarter of the 24 cells is 6
  // marks.
  EXPECT_EQ(ProgressBar::line(10, 40, 2.0), "[######------------------] 10/40  5.0 files/s  0:06 left");
  EXPECT_EQ(ProgressBar::line(40, 40, 4.0), "[########################] 40/40  10.0 files/s  0:00 left");
  // One file per second leaves 9999 s, which is 2 h 46 min 39 s; hours appear only when needed.
  EXPECT_NE(ProgressBar::line(1, 10000, 1.0).find("2:46:39 left"), std::string::npos);
  EXPECT_EQ(ProgressBar::line(10, 40, 2.0, "frames"),
            "[######------------------] 10/40  5.0 frames/s  0:06 left");
}

TEST(ExpandInputs, FoldersGiveTheirThermalFilesInNameOrderNamedFilesStay) {
  const fs::path dir = quarn_tool_test::scratch_dir("expand");
  fs::create_directories(dir / "survey/deeper");
  // The length is passed because the literal contains a zero byte; without it the string would end
  // after "FFF".
  const std::string fff("FFF\0rest", 8);
  std::ofstream(dir / "survey/b.fff") << fff;
  std::ofstream(dir / "survey/a.seq") << fff;
  std::ofstream(dir / "survey/deeper/c.fff") << fff;
  std::ofstream(dir / "survey/notes.txt") << "not thermal";
  // Starts like a JPEG but carries no thermal data, so the extension alone must not get it
  // accepted.
  std::ofstream(dir / "survey/photo.jpg") << "\xFF\xD8\xFF\xE0 plain JPEG";
  const std::string named = (dir / "named.txt").string();

  // a.seq was created after b.fff but must come first, and the named file follows the folder's
  // files as on the command line.
  const ExpandedInputs flat = expand_inputs({(dir / "survey").string(), named}, false);
  ASSERT_EQ(flat.inputs.size(), 3u);
  EXPECT_EQ(flat.inputs[0].path, dir / "survey/a.seq");
  EXPECT_EQ(flat.inputs[1].name, "b.fff");
  EXPECT_EQ(flat.inputs[2].path, named) << "a named file is kept even when missing";
  EXPECT_TRUE(flat.had_folder);
  EXPECT_EQ(flat.skipped.size(), 3u);  // deeper/, notes.txt, photo.jpg

  const ExpandedInputs deep = expand_inputs({(dir / "survey").string()}, true);
  ASSERT_EQ(deep.inputs.size(), 3u);
  // The name is relative to the folder given and keeps the subfolder. With recursion deeper/ is
  // entered, so it no longer counts as skipped.
  EXPECT_EQ(deep.inputs[2].name, fs::path("deeper/c.fff"));
  EXPECT_EQ(deep.skipped.size(), 2u);
}

TEST(FloatText, StoredFloatsKeepOnlyTheirOwnDigits) {
  // Widened to double, this float is about 0.94999999; the text must use just the digits that
  // identify the float.
  EXPECT_EQ(flir_sdk::float_text(static_cast<float>(0.95)), "0.95");
  EXPECT_EQ(flir_sdk::float_text(static_cast<float>(1.0)), "1");
  EXPECT_EQ(flir_sdk::float_text(static_cast<float>(0.3)), "0.3");
  EXPECT_EQ(flir_sdk::float_text(static_cast<float>(1e-12)), "1e-12");
  EXPECT_EQ(flir_sdk::float_text(NAN), "");
  using flir_sdk::TemperatureUnit;
  // The nearest float is about 293.149994, so subtracting 273.15 gives about 19.999994. The text
  // must hide that float error and read 20, and likewise 68 after conversion to Fahrenheit.
  const double stored_kelvin = static_cast<float>(293.15);
  EXPECT_EQ(flir_sdk::float_temperature_text(stored_kelvin - 273.15, TemperatureUnit::CELSIUS), "20");
  EXPECT_EQ(
      flir_sdk::float_temperature_text((stored_kelvin - 273.15) * 1.8 + 32.0, TemperatureUnit::FAHRENHEIT),
      "68");
  EXPECT_EQ(flir_sdk::float_temperature_text(stored_kelvin, TemperatureUnit::KELVIN), "293.15");
  // The difference is about -0.000006 and must print as a plain zero, with no sign or exponent.
  EXPECT_EQ(flir_sdk::float_temperature_text(static_cast<float>(273.15) - 273.15, TemperatureUnit::CELSIUS),
            "0");
}

TEST(DateTakenText, LocalTimeWithTheCamerasOffset) {
  // 1368152543 is 2013-05-10 02:22:23 UTC; the camera was at UTC-06:00.
  EXPECT_EQ((flir_sdk::DateTaken{1368152543, 335, -360}.to_string()), "2013-05-09T20:22:23.335-06:00");
  // The third field is the offset in minutes: 330 is +05:30, moving 02:22:23 to 07:52:23. Zero
  // milliseconds drop the fraction.
  EXPECT_EQ((flir_sdk::DateTaken{1368152543, 0, 330}.to_string()), "2013-05-10T07:52:23+05:30");
  // Milliseconds are padded to three digits, so 7 reads .007, and a zero offset is written as
  // +00:00.
  EXPECT_EQ((flir_sdk::DateTaken{0, 7, 0}.to_string()), "1970-01-01T00:00:00.007+00:00");
}

}  // namespace
}  // namespace quarn_tool
