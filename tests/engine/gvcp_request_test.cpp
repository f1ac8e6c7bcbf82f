// The emulated device's screening of GVCP datagrams against its register
// map: what is served, what is refused with which status, what is dropped.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "emulator/genicam_description.h"
#include "emulator/gvcp_request.h"

namespace {

using quarn::emulator::RegisterMap;
using quarn::emulator::screen_gvcp;
using quarn::emulator::ScreenedPacket;
using Verdict = ScreenedPacket::Verdict;
namespace gvcp = quarn::emulator::gvcp;

// Deliberately not a multiple of 4: the description is padded to 1004 bytes, so the cases below
// can read 4 bytes at offset 1000 and must be refused at offset 1004.
constexpr uint32_t kDescriptionSize = 1001;
constexpr uint32_t kMono16 = 0x01100007;

// The size, 640 x 480, matters to the cases: writing 640 to the width register is accepted because
// it changes nothing, while other widths are refused.
RegisterMap thermal_map() {
  return RegisterMap(kDescriptionSize, quarn::emulator::writable_registers(640, 480, kMono16));
}

// GVCP sends its numbers high byte first; bits above the low sixteen are dropped by the casts.
void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}

// A command with its header; `length` overrides the payload's own length.
std::vector<uint8_t> command(uint16_t code, const std::vector<uint32_t>& words, int length = -1) {
  // The header is eight bytes: key, flags, code, payload length and request id. The length leaves
  // out the header, so one word gives 4. The id 0x1234 is fixed because the tests look for it in
  // the parsed request.
  std::vector<uint8_t> out{gvcp::kCommandKey, 0x01};
  put16(out, code);
  // Any length from 0 up replaces the true one, which lets a case claim more payload than it
  // carries.
  put16(out, length >= 0 ? static_cast<uint32_t>(length) : static_cast<uint32_t>(4 * words.size()));
  put16(out, 0x1234);
  for (const uint32_t word : words) put32(out, word);
  return out;
}

std::vector<uint8_t> read_memory(uint32_t address, uint32_t count) {
  return command(gvcp::kReadMemory, {address, count});  // reserved 16 bits, then the count
}

// One datagram and the screening it should get. The status has no meaning for dropped datagrams
// and is not compared there.
struct Case {
  std::string name;
  std::vector<uint8_t> datagram;
  Verdict verdict;
  uint16_t status = gvcp::kSuccess;
};

TEST(GvcpScreening, EveryDatagramIsServedRefusedOrDroppedByTheRegisterMap) {
  // The description begins where the register space ends, so an address of this value or above is
  // no register.
  const uint32_t description = RegisterMap::kRegisterSpace;
  // The rows come in groups: malformed datagrams, register reads, memory reads, writes, other
  // commands. Several sit just past a limit. Reading 32 bytes at 0xFFFFFFF0 would end at 0x10 in
  // 32-bit arithmetic, so a check of the end address alone would let it through. Where a datagram
  // names two registers and only the second is bad, the whole datagram is refused, so nothing is
  // carried out by halves.
  const std::vector<Case> cases = {
      {"shorter than a header", {0x42, 0x01, 0x00, 0x80}, Verdict::drop},
      {"not a command", {0x43, 0x01, 0x00, 0x80, 0x00, 0x04, 0x00, 0x01, 0, 0, 0x0a, 0}, Verdict::drop},
      {"length past the datagram", command(gvcp::kReadRegister, {0xA00}, 8), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"read register 0x10000000", command(gvcp::kReadRegister, {0x10000000}), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"read register 0x7FFFFFFC", command(gvcp::kReadRegister, {0x7FFFFFFC}), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"read register 0xFFFFFFFC", command(gvcp::kReadRegister, {0xFFFFFFFC}), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"read register at the end of the register space", command(gvcp::kReadRegister, {0xFFFC}),
       Verdict::refuse, gvcp::kInvalidAddress},
      {"read register unaligned", command(gvcp::kReadRegister, {0xA02}), Verdict::refuse,
       gvcp::kBadAlignment},
      {"read register without an address", command(gvcp::kReadRegister, {}), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"read registers, the second outside", command(gvcp::kReadRegister, {0xA00, 0x20000}), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"read register", command(gvcp::kReadRegister, {0xA00}), Verdict::serve},
      {"read memory of the description", read_memory(description, 512), Verdict::serve},
      {"read memory into the description's padding", read_memory(description + 1000, 4), Verdict::serve},
      {"read memory past the description", read_memory(description + 1004, 4), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"read memory across the register space's end", read_memory(0xFFF0, 32), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"read memory wrapping around", read_memory(0xFFFFFFF0, 32), Verdict::refuse, gvcp::kInvalidAddress},
      {"read memory of nothing", read_memory(0x200, 0), Verdict::refuse, gvcp::kInvalidParameter},
      {"read memory above the block limit", read_memory(0x200, 540), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"read memory of an odd count", read_memory(0x200, 6), Verdict::refuse, gvcp::kInvalidParameter},
      {"read memory unaligned", read_memory(0x201, 4), Verdict::refuse, gvcp::kBadAlignment},
      {"read memory with a short payload", command(gvcp::kReadMemory, {0x200}), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"take control", command(gvcp::kWriteRegister, {gvcp::kControlChannelPrivilege, 2}), Verdict::serve},
      {"control with unknown bits", command(gvcp::kWriteRegister, {gvcp::kControlChannelPrivilege, 0x10}),
       Verdict::refuse, gvcp::kInvalidParameter},
      {"stream to a loopback address",
       command(gvcp::kWriteRegister, {gvcp::kStreamChannelDestination, 0x7F000001}), Verdict::serve},
      {"stream to another network",
       command(gvcp::kWriteRegister, {gvcp::kStreamChannelDestination, 0x0A000001}), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"packet size with do-not-fragment",
       command(gvcp::kWriteRegister, {gvcp::kStreamChannelPacketSize, 0x40000000 | 8192}), Verdict::serve},
      {"packet size below a header's worth",
       command(gvcp::kWriteRegister, {gvcp::kStreamChannelPacketSize, 20}), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"heartbeat of an hour", command(gvcp::kWriteRegister, {gvcp::kHeartbeatTimeout, 3600000}),
       Verdict::refuse, gvcp::kInvalidParameter},
      {"width as it is", command(gvcp::kWriteRegister, {0x100, 640}), Verdict::serve},
      {"another width", command(gvcp::kWriteRegister, {0x100, 0xFFFF}), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"a read-only register", command(gvcp::kWriteRegister, {0x48, 0x41414141}), Verdict::refuse,
       gvcp::kWriteProtect},
      {"a register outside the map", command(gvcp::kWriteRegister, {0x20000000, 1}), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"write register unaligned", command(gvcp::kWriteRegister, {0xA01, 2}), Verdict::refuse,
       gvcp::kBadAlignment},
      {"write registers, the second refused", command(gvcp::kWriteRegister, {0xA00, 2, 0x100, 1}),
       Verdict::refuse, gvcp::kInvalidParameter},
      {"write register without a value", command(gvcp::kWriteRegister, {0xA00}), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"write memory of the control register",
       command(gvcp::kWriteMemory, {gvcp::kControlChannelPrivilege, 2}), Verdict::serve},
      {"write memory into the description", command(gvcp::kWriteMemory, {description, 0}), Verdict::refuse,
       gvcp::kInvalidAddress},
      {"write memory without data", command(gvcp::kWriteMemory, {0xA00}), Verdict::refuse,
       gvcp::kInvalidParameter},
      {"discovery", command(gvcp::kDiscovery, {}), Verdict::serve},
      {"packet resend", command(gvcp::kPacketResend, {0, 1, 2}), Verdict::drop},
      {"an unknown command", command(0x1234, {}), Verdict::refuse, gvcp::kNotImplemented},
  };
  const RegisterMap map = thermal_map();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenedPacket screened = screen_gvcp(c.datagram, map);
    EXPECT_EQ(screened.verdict, c.verdict);
    // A dropped datagram gets no answer, so it has neither a status nor an id worth checking.
    if (c.verdict == Verdict::drop) continue;
    EXPECT_EQ(screened.status, c.status);
    // The id must be parsed for refused requests as well, because the acknowledgement that carries
    // the status repeats it.
    EXPECT_EQ(screened.request.id, 0x1234);
  }
}

TEST(GvcpScreening, ServedRequestsCarryTheirAddressesAndValues) {
  const RegisterMap map = thermal_map();
  // One command can read several registers, whose addresses keep the order of the datagram.
  const auto reads = screen_gvcp(command(gvcp::kReadRegister, {0xA00, 0x938}), map);
  EXPECT_EQ(reads.request.addresses, (std::vector<uint32_t>{0xA00, 0x938}));
  // A memory read keeps one start address and a byte count, in contrast to register reads with
  // their list of addresses.
  const auto memory = screen_gvcp(read_memory(0x200, 64), map);
  EXPECT_EQ(memory.request.addresses, std::vector<uint32_t>{0x200});
  EXPECT_EQ(memory.request.size, 64u);
  // A memory write is split into single register writes: two words from 0xD00 become writes to
  // 0xD00 and 0xD04, with size holding the 8 data bytes. Each word can then be checked like an
  // ordinary register write.
  const auto writes = screen_gvcp(command(gvcp::kWriteMemory, {0xD00, 5000, 0x40000000 | 1500}), map);
  EXPECT_EQ(writes.request.addresses, (std::vector<uint32_t>{0xD00, 0xD04}));
  EXPECT_EQ(writes.request.values, (std::vector<uint32_t>{5000, 0x40000000 | 1500}));
  EXPECT_EQ(writes.request.size, 8u);
}

TEST(GvcpScreening, AnAcknowledgeAnswersTheCommandAndItsId) {
  const std::vector<uint8_t> payload{0xAA, 0xBB, 0xCC, 0xDD};
  // The expected bytes are status, acknowledge code, payload length and id, two bytes each. The
  // code is the command's plus one, 0x0080 becoming 0x0081. An error without payload has length 0;
  // the second answer carries four bytes, so its length is 4.
  EXPECT_EQ(quarn::emulator::gvcp_ack(gvcp::kInvalidAddress, gvcp::kReadRegister, 0x1234),
            (std::vector<uint8_t>{0x80, 0x03, 0x00, 0x81, 0x00, 0x00, 0x12, 0x34}));
  EXPECT_EQ(quarn::emulator::gvcp_ack(gvcp::kSuccess, gvcp::kReadRegister, 7, payload),
            (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x81, 0x00, 0x04, 0x00, 0x07, 0xAA, 0xBB, 0xCC, 0xDD}));
}

// Whatever arrives, a served request stays inside the map: reads inside the
// register space or the description, writes only of accepted values.
TEST(GvcpScreening, RandomDatagramsServeOnlyWhatTheMapAllows) {
  const RegisterMap map = thermal_map();
  // The fixed seed gives the same datagrams on each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  const uint16_t commands[] = {gvcp::kDiscovery,     gvcp::kPacketResend, gvcp::kReadRegister,
                               gvcp::kWriteRegister, gvcp::kReadMemory,   gvcp::kWriteMemory};
  int served = 0;
  for (int i = 0; i < 200000; ++i) {
    // Lengths run from 0 to 79, so some datagrams are shorter than the eight-byte header.
    std::vector<uint8_t> datagram(random() % 80);
    for (auto& byte : datagram) byte = static_cast<uint8_t>(random());
    // Purely random bytes would rarely get past the key and the command code. Three in four
    // datagrams with a full header therefore get a valid key and a known command, and the others
    // stay random.
    if (datagram.size() >= 8 && random() % 4 != 0) {
      datagram[0] = gvcp::kCommandKey;
      const uint16_t code = commands[random() % std::size(commands)];
      datagram[2] = static_cast<uint8_t>(code >> 8);
      datagram[3] = static_cast<uint8_t>(code);
      // Half of these state their true payload length; the rest claim 0 to 95 bytes, which may be
      // too few or too many.
      const size_t length = random() % 2 == 0 ? datagram.size() - 8 : random() % 96;
      datagram[4] = static_cast<uint8_t>(length >> 8);
      datagram[5] = static_cast<uint8_t>(length);
      // Clearing the upper half of the first address brings it below 0x10000, where registers can
      // be hit; a random 32-bit address would nearly always miss.
      if (datagram.size() >= 12 && random() % 2 == 0) datagram[8] = datagram[9] = 0;  // near the map
    }
    const ScreenedPacket screened = screen_gvcp(datagram, map);
    // Refusing or dropping is a proper outcome for random input, so just the served requests are
    // examined.
    if (screened.verdict != Verdict::serve) continue;
    ++served;
    const auto& request = screened.request;
    // Addresses and values belong together by index. Each pair is put to the map again, so a value
    // that it would refuse cannot have slipped through the screening.
    for (size_t k = 0; k < request.values.size(); ++k) {
      ASSERT_EQ(map.write_status(request.addresses[k], request.values[k]), gvcp::kSuccess);
    }
    if (request.command == gvcp::kReadRegister) {
      for (const uint32_t address : request.addresses) ASSERT_TRUE(map.register_block(address, 4));
    }
    if (request.command == gvcp::kReadMemory) {
      // The block must lie wholly in one of the two areas; a read that straddles both satisfies
      // neither check.
      ASSERT_TRUE(map.register_block(request.addresses[0], request.size) ||
                  map.description_block(request.addresses[0], request.size));
    }
  }
  // Guards against an empty success: if screening refused everything, the assertions in the loop
  // would not run at all.
  EXPECT_GT(served, 100);
}

}  // namespace
