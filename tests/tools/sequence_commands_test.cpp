// The CLI on recordings: info and temps of any frame, frames exporting each
// frame to its own file (and stopping cleanly at a damaged one), record
// writing images and recordings into a new sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using quarn_tool_test::read_file;
using quarn_tool_test::run_tool;
using quarn_tool_test::RunResult;
using quarn_tool_test::sample;
using quarn_tool_test::scratch_dir;

// Leaves out --frame when `frame` is negative, so callers can compare the default with an explicit
// index. The exit code is only expected, not asserted: after a failed run the test goes on and
// compares whatever was printed.
std::string temps(const fs::path& file, int frame = -1) {
  std::vector<std::string> args{"temps", file.string()};
  if (frame >= 0) args.insert(args.end(), {"--frame", std::to_string(frame)});
  const RunResult r = run_tool(args);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return r.out;
}

TEST(SequenceCommands, InfoAndTempsReadTheChosenFrame) {
  REQUIRE_SAMPLE(csq, "t1030sc_SampleCSQ.csq");
  const RunResult first = run_tool({"info", csq.string()});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const auto first_info = json_output(first);
  EXPECT_EQ(first_info["frames"], 8);
  EXPECT_GT(first_info["frame_rate"].get<double>(), 0.0);
  EXPECT_EQ(first_info["frame"], 0);
  const RunResult fourth = run_tool({"info", csq.string(), "--frame", "3"});
  ASSERT_EQ(fourth.exit_code, 0) << fourth.err;
  const auto fourth_info = json_output(fourth);
  EXPECT_EQ(fourth_info["frame"], 3);
  // Different statistics show that frame 3 itself was read, not just its number echoed back.
  EXPECT_NE(fourth_info["statistics"], first_info["statistics"]);
  EXPECT_NE(temps(csq, 3), temps(csq));
  // Frames count from 0, and leaving out --frame means the first one.
  EXPECT_EQ(temps(csq, 0), temps(csq));
  // Eight frames have the indices 0 to 7, so 8 is the first one past the end.
  for (const char* command : {"info", "temps"}) {
    const RunResult past = run_tool({command, csq.string(), "--frame", "8"});
    EXPECT_EQ(past.exit_code, 2);
    EXPECT_NE(past.err.find("--frame 8: the file has 8 frames"), std::string::npos) << past.err;
  }
  REQUIRE_SAMPLE(still, "e40_FLIR8565.jpg");
  EXPECT_FALSE(json_output(run_tool({"info", still.string()})).contains("frames")) << "a still has none";
}

TEST(SequenceCommands, FramesWritesOneFilePerFrameNamedByIndex) {
  REQUIRE_SAMPLE(seq, "sc660_SampleSEQ.seq");
  const fs::path dir = scratch_dir("frames_csv");
  const RunResult csv = run_tool({"frames", seq.string(), "-o", dir.string()});
  ASSERT_EQ(csv.exit_code, 0) << csv.err;
  for (int i : {0, 1}) {
    // The name is the recording's stem, an underscore and the index padded to six digits. The five
    // zeros written here suit one-digit indices only.
    const fs::path file = dir / ("sc660_SampleSEQ_00000" + std::to_string(i) + ".csv");
    ASSERT_TRUE(fs::exists(file)) << file;
    // Each file must hold exactly what temps prints for the same frame, byte for byte.
    EXPECT_EQ(read_file(file), temps(seq, i));
  }

  REQUIRE_SAMPLE(csq, "t1030sc_SampleCSQ.csq");
  // scratch_dir creates only the parent, so the command has to make new_folder itself.
  const fs::path pictures = scratch_dir("frames_png") / "new_folder";
  // From 1 in steps of 3 up to and including 7 gives frames 1, 4 and 7. The names carry the index
  // in the recording, not a running count of the files written.
  const RunResult png = run_tool({"frames", csq.string(), "-o", pictures.string(), "--format", "png",
                                  "--every", "3", "--first", "1", "--last", "7"});
  ASSERT_EQ(png.exit_code, 0) << png.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(pictures))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before the comparison.
  // Comparing the whole list also catches extra files.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"t1030sc_SampleCSQ_000001.png", "t1030sc_SampleCSQ_000004.png",
                                             "t1030sc_SampleCSQ_000007.png"}));
  // A PNG starts with the byte 0x89, followed by these three letters.
  EXPECT_EQ(read_file(pictures / names[0]).substr(1, 3), "PNG");

  const RunResult past = run_tool({"frames", csq.string(), "-o", pictures.string(), "--last", "8"});
  EXPECT_EQ(past.exit_code, 2);
  EXPECT_NE(past.err.find("--last 8: the file has 8 frames"), std::string::npos) << past.err;
}

TEST(SequenceCommands, FramesStopsAtADamagedFrameKeepingTheOnesBefore) {
  REQUIRE_SAMPLE(csq, "t1030sc_SampleCSQ.csq");
  const fs::path dir = scratch_dir("frames_damaged");
  // The damage overwrites 12 bytes in place and removes none, so the frames after it keep their
  // offsets. The offsets hold for this one sample only.
  std::string bytes = read_file(csq);
  // Frame 3 (bytes 534748 to 639448) loses the end of its JPEG-LS stream.
  std::fill(bytes.begin() + 639448 - 12, bytes.begin() + 639448, '\0');
  const fs::path damaged = dir / "damaged.csq";
  // The temporary stream closes at the end of this statement, so the copy is complete on disk
  // before the tool opens it.
  std::ofstream(damaged, std::ios::binary) << bytes;
  const RunResult r = run_tool({"frames", damaged.string(), "-o", (dir / "out").string()});
  // Damaged contents end with 1, unlike the bad arguments in the other tests, which end with 2.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("frame 3 is damaged, stopping after 3 written"), std::string::npos) << r.err;
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(fs::exists(dir / "out" / ("damaged_00000" + std::to_string(i) + ".csv")));
  // The damaged frame must not leave a partial file under its name. Frames 0, 1 and 2 are the
  // three the message counts.
  EXPECT_FALSE(fs::exists(dir / "out" / "damaged_000003.csv"));
}

TEST(SequenceCommands, RecordWritesImagesAndRecordingsIntoOneSequence) {
  REQUIRE_SAMPLE(seq, "sc660_SampleSEQ.seq");
  REQUIRE_SAMPLE(still, "sc660_IR_2412.jpg");
  const fs::path dir = scratch_dir("record");
  for (const bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    const fs::path out = dir / (compress ? "c.seq" : "u.seq");
    std::vector<std::string> args{"record", seq.string(), still.string(), "-o", out.string()};
    if (compress) args.push_back("--compress");
    const RunResult r = run_tool(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Two frames from the recording and one from the still make three, in the order of the
    // arguments.
    EXPECT_EQ(json_output(run_tool({"info", out.string()}))["frames"], 3);
    EXPECT_EQ(temps(out, 0), temps(seq, 0));
    EXPECT_EQ(temps(out, 1), temps(seq, 1));
    EXPECT_EQ(temps(out, 2), temps(still));
  }
  // Here the output is the input itself. Its bytes are read before the run, so that the comparison
  // below can show the refusal left the recording untouched.
  const std::string before = read_file(seq);
  const RunResult over = run_tool({"record", seq.string(), "-o", seq.string()});
  EXPECT_EQ(over.exit_code, 2);
  EXPECT_EQ(read_file(seq), before);
  EXPECT_EQ(run_tool({"record", seq.string()}).exit_code, 2) << "needs -o";
}

// Inputs that cannot make one sequence, or an output that is no sequence
// file, are refused before anything is written: no output, no temporary.
TEST(SequenceCommands, RecordRefusesInputsAndOutputsThatMakeNoSequenceAndWritesNothing) {
  REQUIRE_SAMPLE(large, "sc660_IR_2412.jpg");
  REQUIRE_SAMPLE(small, "e40_FLIR_E40_tiff.jpg");
  const fs::path dir = scratch_dir("record_refusals");
  const fs::path photo = dir / "photo.jpg";
  // This is a JPEG header without any thermal data. The explicit length is needed because the
  // bytes include zeros, and a string built from the bare literal would end at the first one.
  std::ofstream(photo, std::ios::binary)
      << std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xFF\xD9", 20);
  // `message` is a part of the error output, which may hold more around it.
  struct Case {
    std::vector<fs::path> inputs;
    std::string output;
    int exit_code;
    std::string message;
  };
  for (const Case& c : {
           // The photo is refused both alone and after a good input, and the message names it each
           // time. The third case has a good input but a wrong ending. In the last, the first
           // input sets the frame size and the second is reported against it.
           Case{{photo}, "photo.seq", 1, photo.string() + ": "},
           Case{{large, photo}, "photo.seq", 1, photo.string() + ": "},
           Case{{large}, "frames.txt", 2, "ending in .seq or .csq, not '"},
           Case{{large, small},
                "mixed.seq",
                2,
                small.string() + ": its frames are 160 x 120, those of " + large.string() + " 640 x 480"},
       }) {
    const fs::path out = dir / c.output;
    SCOPED_TRACE(out);
    std::vector<std::string> args{"record"};
    for (const fs::path& input : c.inputs) args.push_back(input.string());
    args.insert(args.end(), {"-o", out.string()});
    const RunResult r = run_tool(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    // Looks at the whole folder, since a temporary could have any name. The photo is the one file
    // the test put there itself.
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_EQ(entry.path(), photo) << "left behind: " << entry.path();
  }
}

}  // namespace
