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
  EXPECT_NE(json.out.find("\"interface\": \"emulator\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"address\": \"127.0.0."), std::string::npos) << json.out;
  const RunResult table = run_tool({"cameras", "--interfaces", "emulator"});
  ASSERT_EQ(table.exit_code, 0) << table.err;
  EXPECT_EQ(table.out.rfind("NAME", 0), 0u) << table.out;
  EXPECT_NE(table.out.find("emulator\n"), std::string::npos) << table.out;
}

}  // namespace
}  // namespace quarn_tool_test
