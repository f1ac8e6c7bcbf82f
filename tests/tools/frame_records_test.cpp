// Text annotations and MeterLink readings come with every container: an
// .fff file and each frame of a recording show them as a radiometric JPEG
// does (a recording's frames lost them before: the access layer reads only a
// still's bytes itself).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recording_fixture.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> text_info(const std::string& room) {
  std::vector<uint8_t> record(12, 0);  // the record's header, not read
  const std::string text = ".0.label unicode \"Room\" .0.value unicode \"" + room + "\"";
  record.insert(record.end(), text.begin(), text.end());
  return record;
}

// One reading of a meter named "DMM" (little-endian, whatever the block's order).
std::vector<uint8_t> meter_link(double value) {
  std::vector<uint8_t> record(104, 0);  // the value runs past the first 100 bytes
  std::memcpy(record.data() + 32, "DMM", 3);
  std::memcpy(record.data() + 96, &value, sizeof value);
  return record;
}

std::vector<uint8_t> annotated_frame(const std::string& room, double reading) {
  return recording_frame({{0x23, 1, text_info(room)}, {0x2C, 1, meter_link(reading)}});
}

TEST(FrameRecords, EveryContainerAndFrameShowsItsAnnotationsAndReadings) {
  const auto dir = scratch_dir("frame_records");
  write_bytes(dir / "still.fff", annotated_frame("Kitchen", 12.5));
  std::vector<uint8_t> recording = annotated_frame("Hall", 1.5);
  const auto second = annotated_frame("Cellar", 2.5);
  recording.insert(recording.end(), second.begin(), second.end());
  write_bytes(dir / "run.seq", recording);
  struct Case {
    std::vector<std::string> args;
    const char* room;
    double reading;
  };
  for (const Case& c : {
           Case{{"info", (dir / "still.fff").string()}, "Kitchen", 12.5},
           Case{{"info", (dir / "run.seq").string()}, "Hall", 1.5},
           Case{{"info", (dir / "run.seq").string(), "--frame", "1"}, "Cellar", 2.5},
       }) {
    SCOPED_TRACE(c.args.back());
    const RunResult r = run_tool(c.args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const auto info = json_output(r);
    ASSERT_EQ(info["text_annotations"].size(), 1u) << info["text_annotations"];
    EXPECT_EQ(info["text_annotations"][0]["label"], "Room");
    EXPECT_EQ(info["text_annotations"][0]["value"], c.room);
    ASSERT_EQ(info["meterlink"].size(), 1u) << info["meterlink"];
    EXPECT_EQ(info["meterlink"][0]["device"], "DMM");
    EXPECT_EQ(info["meterlink"][0]["value"], c.reading);
  }
}

}  // namespace
}  // namespace quarn_tool_test
