// Command lines of cameras and live: what each flag sets, and the usage
// errors (exit 2 through UsageError).
#include <gtest/gtest.h>

#include "cli_options.h"
#include "flir_sdk/sdk_values.h"

namespace quarn_tool {
namespace {

using flir_sdk::COMM_INTERFACE_EMULATOR;
using flir_sdk::COMM_INTERFACE_NETWORK;
using flir_sdk::COMM_INTERFACE_USB;

TEST(CameraOptions, CamerasFlags) {
  const Options plain = parse_command_line({"cameras"});
  EXPECT_EQ(plain.command, "cameras");
  // Without --interfaces the search covers network and USB; the emulator has to be asked for.
  EXPECT_EQ(plain.camera.interfaces, static_cast<uint32_t>(COMM_INTERFACE_NETWORK | COMM_INTERFACE_USB));
  // Unset is distinct from any number, so a caller can tell that no time was given.
  EXPECT_FALSE(plain.camera.seconds);
  EXPECT_FALSE(plain.camera.json);

  // Values are accepted both as the next word and after an equals sign.
  const Options o =
      parse_command_line({"cameras", "--interfaces", "emulator,usb", "--seconds=2.5", "--json"});
  // The list replaces the default instead of adding to it: network is gone because it was not
  // named.
  EXPECT_EQ(o.camera.interfaces, static_cast<uint32_t>(COMM_INTERFACE_EMULATOR | COMM_INTERFACE_USB));
  EXPECT_EQ(o.camera.seconds, 2.5);
  EXPECT_TRUE(o.camera.json);
}

// The word after --emulator is its recording only when it names one; else it
// is the camera.
TEST(CameraOptions, LiveFlagsAndTheEmulatorsOptionalRecording) {
  // The upper-case .SEQ must still be recognised as a recording, and the lower-case k as a unit.
  const Options o = parse_command_line({"live", "--emulator", "run.SEQ", "--seconds", "5", "--record",
                                        "out.seq", "--every-ms", "100", "--unit", "k"});
  EXPECT_TRUE(o.camera.emulator);
  EXPECT_EQ(o.camera.emulator_sequence, "run.SEQ");
  EXPECT_FALSE(o.camera.camera);
  EXPECT_EQ(o.camera.seconds, 5.0);
  EXPECT_EQ(o.camera.record, "out.seq");
  EXPECT_EQ(o.camera.every_ms, 100);
  EXPECT_EQ(o.unit, flir_sdk::TemperatureUnit::KELVIN);

  // This word has no sequence extension, so it is taken as the camera and the emulator runs
  // without a recording.
  const Options camera_after = parse_command_line({"live", "--emulator", "127.0.0.2"});
  EXPECT_TRUE(camera_after.camera.emulator);
  EXPECT_FALSE(camera_after.camera.emulator_sequence);
  EXPECT_EQ(camera_after.camera.camera, "127.0.0.2");

  // The equals form ties the recording to the flag, and the camera may come before the options.
  const Options joined = parse_command_line({"live", "cam-1", "--emulator=a.csq"});
  EXPECT_EQ(joined.camera.emulator_sequence, "a.csq");
  EXPECT_EQ(joined.camera.camera, "cam-1");

  // Leaving out the camera is no usage error; the field simply stays unset.
  EXPECT_FALSE(parse_command_line({"live"}).camera.camera);
  // Help asked for after a command replaces that command, so callers have to test for "help" and
  // not for "live".
  EXPECT_EQ(parse_command_line({"live", "--help"}).command, "help");
}

// Each case runs the parser alone and expects a UsageError whose text contains the given part, so
// wording around that part can change freely.
TEST(CameraOptions, UsageErrorsNameTheProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string message_part;
  };
  // A trailing comma, as in "network,", leaves an empty interface name and is refused like an
  // unknown one. The limit of 315360000 seconds is 3650 days of 86400 seconds. --every-ms is
  // refused at both ends of its range, and also without --record, whatever its value.
  const Case cases[] = {
      {{"cameras", "--interfaces", "wifi"}, "--interfaces expects network, usb or emulator"},
      {{"cameras", "--interfaces", "network,"}, "--interfaces expects"},
      {{"cameras", "--seconds", "0"}, "--seconds expects a number of seconds above 0"},
      {{"cameras", "--seconds", "soon"}, "--seconds expects"},
      // Beyond ten years the end time overflowed and the run ended at once.
      {{"cameras", "--seconds", "1e18"}, "at most 315360000"},
      {{"live", "--seconds", "1e10"}, "at most 315360000"},
      {{"live", "--record", "o.seq", "--every-ms", "100000000000000"}, "--every-ms expects milliseconds"},
      {{"cameras", "127.0.0.2"}, "cameras takes no arguments"},
      {{"cameras", "--record", "x.seq"}, "not an option of cameras"},
      {{"cameras", "--json=yes"}, "--json takes no value"},
      {{"live", "a", "b"}, "live takes one camera"},
      {{"live", "--json"}, "not an option of live"},
      {{"live", "--every-ms", "100"}, "--every-ms needs --record"},
      {{"live", "--record", "o.seq", "--every-ms", "0"}, "--every-ms expects milliseconds"},
      {{"live", "--record"}, "--record needs a value"},
      {{"live", "--record", "frames.txt"},
       "--record names the sequence file to write, ending in .seq or .csq"},
      {{"live", "--emulator="}, "--emulator= needs a recording"},
  };
  for (const Case& c : cases) {
    try {
      parse_command_line(c.args);
      // Reached only when parsing succeeded. The failure is not fatal, so the remaining cases
      // still run; it names the last word of the case to identify it.
      ADD_FAILURE() << "no usage error for " << c.args.back();
    } catch (const UsageError& e) {
      // Another exception type is not caught here and fails the whole test, so bad input must
      // surface as UsageError.
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace quarn_tool
