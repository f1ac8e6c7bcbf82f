// The access layer's discovery over the real engine: an emulator scan finds
// the emulated camera on a loopback address, reported on the engine's thread.
// ctest runs this suite in a loopback-only namespace; the fixture fails when
// any other interface is up.
#include <gtest/gtest.h>

#include "loopback_fixture.h"

namespace flir_sdk {
namespace {

using testing::LoopbackAccessLayer;

TEST_F(LoopbackAccessLayer, EmulatorScanFindsACameraOnALoopbackAddress) {
  std::string name;
  const OwnedIdentity identity = find_emulated_camera(&name);
  ASSERT_TRUE(identity);
  EXPECT_EQ(CameraDiscovery::get_identity_ip(identity.get()).rfind("127.", 0), 0u);
  EXPECT_NE(name, "Unknown");
}

}  // namespace
}  // namespace flir_sdk
