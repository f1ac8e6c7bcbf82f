// Hostile GVCP datagrams against a running emulated camera, sent as any
// local user could: the crash reads of Aravis's fake camera, then a seeded
// flood of random and half-formed commands. The process stays alive, the
// device answers each crash read with an error status and still answers
// discovery, and a client still connects and gets frames.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "atlas_c_sdk.h"
#include "emulator/emulator.h"
#include "support/loopback_guard.h"

namespace {

using namespace std::chrono_literals;
using quarn::emulator::Emulator;

constexpr uint16_t kGvcpPort = 3956;
constexpr int kDefaultFloodPackets = 300000;

std::vector<uint8_t> command(uint16_t code, uint16_t id, const std::vector<uint32_t>& words) {
  std::vector<uint8_t> out{0x42,
                           0x01,
                           static_cast<uint8_t>(code >> 8),
                           static_cast<uint8_t>(code),
                           static_cast<uint8_t>((4 * words.size()) >> 8),
                           static_cast<uint8_t>(4 * words.size()),
                           static_cast<uint8_t>(id >> 8),
                           static_cast<uint8_t>(id)};
  for (const uint32_t word : words) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(word >> shift));
  }
  return out;
}

uint16_t u16_at(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

// A client socket of the test on 127.0.0.1 talking to one device's GVCP port.
class GvcpClient {
 public:
  explicit GvcpClient(const std::string& device) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    device_.sin_family = AF_INET;
    device_.sin_port = htons(kGvcpPort);
    inet_pton(AF_INET, device.c_str(), &device_.sin_addr);
  }
  ~GvcpClient() { close(fd_); }

  // Reads away the answers that have come, so that later ones find room.
  void drain() {
    uint8_t reply[2048];
    while (recv(fd_, reply, sizeof reply, MSG_DONTWAIT) >= 0) {
    }
  }
  void send(const std::vector<uint8_t>& datagram) {
    sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&device_),
           sizeof device_);
  }
  // The answer with this id, skipping answers to earlier datagrams.
  std::optional<std::vector<uint8_t>> answer(uint16_t id, std::chrono::milliseconds limit = 2s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      pollfd watched{fd_, POLLIN, 0};
      if (poll(&watched, 1, 100) <= 0) continue;
      std::vector<uint8_t> reply(2048);
      const ssize_t size = recv(fd_, reply.data(), reply.size(), 0);
      if (size < 8) continue;
      reply.resize(static_cast<size_t>(size));
      if (u16_at(reply, 6) == id) return reply;
    }
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> exchange(const std::vector<uint8_t>& datagram) {
    send(datagram);
    return answer(u16_at(datagram, 6));
  }

 private:
  int fd_ = -1;
  sockaddr_in device_{};
};

// Random bytes, or a command of a random kind with random length, addresses
// and values; often near the register map so that checks deep inside run.
std::vector<uint8_t> garbage(std::mt19937& random) {
  std::vector<uint8_t> datagram(random() % 600);
  for (auto& byte : datagram) byte = static_cast<uint8_t>(random());
  if (datagram.size() < 8 || random() % 8 == 0) return datagram;
  static const uint16_t kCommands[] = {0x0002, 0x0004, 0x0040, 0x0080, 0x0082, 0x0084, 0x0086, 0x0089};
  const uint16_t code = kCommands[random() % std::size(kCommands)];
  datagram[0] = 0x42;
  datagram[2] = static_cast<uint8_t>(code >> 8);
  datagram[3] = static_cast<uint8_t>(code);
  const size_t length = random() % 2 == 0 ? datagram.size() - 8 : random() % 1024;
  datagram[4] = static_cast<uint8_t>(length >> 8);
  datagram[5] = static_cast<uint8_t>(length);
  for (size_t offset = 8; offset + 4 <= datagram.size() && random() % 2 == 0; offset += 4) {
    datagram[offset] = 0;
    datagram[offset + 1] = 0;
    if (random() % 2 == 0) datagram[offset + 3] &= 0xFC;  // aligned
  }
  return datagram;
}

int flood_packets() {
  const char* text = std::getenv("QUARN_FLOOD_PACKETS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : kDefaultFloodPackets;
}

struct Frames {
  std::mutex mutex;
  std::condition_variable changed;
  int count = 0;
  static void on_image(void* context) {
    auto& frames = *static_cast<Frames*>(context);
    std::lock_guard lock(frames.mutex);
    ++frames.count;
    frames.changed.notify_all();
  }
};

class LoopbackEmulatorFlood : public quarn::test::LoopbackOnlyTest {
 protected:
  void SetUp() override {
    LoopbackOnlyTest::SetUp();
    Emulator::instance().close_all();
  }
  void TearDown() override { Emulator::instance().close_all(); }
};

TEST_F(LoopbackEmulatorFlood, CrashReadsAndAFloodLeaveTheCameraAnsweringAndConnectable) {
  const auto emulated = Emulator::instance().add_camera();
  GvcpClient client(emulated.address);

  uint16_t id = 1;
  for (const uint32_t address : {0x10000000u, 0x7FFFFFFCu, 0xFFFFFFFCu}) {
    SCOPED_TRACE(address);
    const auto reply = client.exchange(command(0x0080, id++, {address}));
    ASSERT_TRUE(reply) << "no answer to a read of an address outside the register map";
    EXPECT_EQ(u16_at(*reply, 0), 0x8003);  // invalid address
    EXPECT_EQ(u16_at(*reply, 2), 0x0081);
  }

  std::mt19937 random(20240611);
  const int packets = flood_packets();
  for (int sent = 0; sent < packets; ++sent) {
    client.send(garbage(random));
    client.drain();
    // Now and then wait for an answer, so the device works through the
    // flood instead of the kernel dropping most of it.
    if (sent % 64 == 63) {
      ASSERT_TRUE(client.exchange(command(0x0002, id, {})))
          << "no discovery answer after " << sent << " datagrams";
      id = static_cast<uint16_t>(id % 0xFFFF + 1);
    }
  }
  std::printf("%d garbage datagrams sent\n", packets);

  // Let go of the control channel in case the flood took it.
  client.exchange(command(0x0082, id++, {0x0A00, 0}));
  const auto discovery = client.exchange(command(0x0002, id++, {}));
  ASSERT_TRUE(discovery) << "no discovery answer after the flood";
  EXPECT_EQ(u16_at(*discovery, 0), 0x0000);
  EXPECT_EQ(u16_at(*discovery, 2), 0x0003);
  EXPECT_EQ(u16_at(*discovery, 4), 0xF8);

  ACS_Camera* camera = ACS_Camera_alloc();
  ACS_Identity* identity = ACS_Identity_fromIpAddress(emulated.address.c_str());
  ACS_Camera_connect(camera, identity, nullptr, nullptr, nullptr, nullptr);
  ACS_Identity_free(identity);
  for (int i = 0; i < 50 && !ACS_Camera_isConnected(camera); ++i) std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(ACS_Camera_isConnected(camera)) << ACS_getLastErrorMessage();
  Frames frames;
  ACS_Stream* stream = ACS_Camera_getStream(camera, 0);
  ACS_Stream_start(stream, &Frames::on_image, nullptr, ACS_CallbackContext{&frames, nullptr});
  {
    std::unique_lock lock(frames.mutex);
    EXPECT_TRUE(frames.changed.wait_for(lock, 10s, [&] { return frames.count >= 3; }));
  }
  ACS_Camera_free(camera);
}

}  // namespace
