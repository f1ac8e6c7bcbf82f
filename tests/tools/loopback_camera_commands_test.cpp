// cameras against the engine's emulated cameras. These suites open
// network cameras: ctest runs them in a loopback-only namespace (the tool
// runs inherit it) and the fixture fails when any other interface is up.
#include <gtest/gtest.h>

#include <string>

#include "support/loopback_guard.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

class LoopbackCameraCommands : public quarn::test::LoopbackOnlyTest {};

TEST_F(LoopbackCameraCommands, CamerasListsTheEmulatedCamera) {
  const RunResult json = run_tool({"cameras", "--interfaces", "emulator", "--json"});
  ASSERT_EQ(json.exit_code, 0) << json.err;
  const auto cameras = json_output(json);
  ASSERT_TRUE(cameras.is_array()) << json.out;
  ASSERT_FALSE(cameras.empty()) << json.out;
  for (const auto& camera : cameras) {
    EXPECT_TRUE(camera["name"].is_string()) << camera;
    EXPECT_TRUE(camera["id"].is_string()) << camera;
    EXPECT_EQ(camera["interface"], "emulator");
    EXPECT_EQ(camera["address"].get<std::string>().rfind("127.0.0.", 0), 0u) << camera;
  }
  const RunResult table = run_tool({"cameras", "--interfaces", "emulator"});
  ASSERT_EQ(table.exit_code, 0) << table.err;
  EXPECT_EQ(table.out.rfind("NAME", 0), 0u) << table.out;
  EXPECT_NE(table.out.find("emulator\n"), std::string::npos) << table.out;
}

}  // namespace
}  // namespace quarn_tool_test
