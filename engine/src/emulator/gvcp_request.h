// The emulated device's side of GVCP (GigE Vision control, UDP port 3956):
// what a datagram asks for, checked against the device's register map before
// anything touches the register store. Every datagram either becomes a
// request the device may carry out as it is, an answer with an error status,
// or nothing at all (no GVCP header, or a command that takes no answer).
//
// The register map is the one the emulator's GenICam description names:
// registers (4-byte aligned, big-endian) in the first kRegisterSpace bytes,
// the description itself read-only right after them, and a short list of
// registers a client may write, each with the values it accepts. Stream
// destinations must lie in 127.0.0.0/8: the emulator sends to nothing else.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quarn::emulator {

namespace gvcp {

inline constexpr uint16_t kPort = 3956;
inline constexpr uint8_t kCommandKey = 0x42;
inline constexpr size_t kHeaderSize = 8;
// The largest block a read or write of memory moves (GigE Vision's limit).
inline constexpr uint32_t kMaxBlock = 536;

enum Command : uint16_t {
  kDiscovery = 0x0002,
  kPacketResend = 0x0040,
  kReadRegister = 0x0080,
  kWriteRegister = 0x0082,
  kReadMemory = 0x0084,
  kWriteMemory = 0x0086,
};

enum Status : uint16_t {
  kSuccess = 0x0000,
  kNotImplemented = 0x8001,
  kInvalidParameter = 0x8002,
  kInvalidAddress = 0x8003,
  kWriteProtect = 0x8004,
  kBadAlignment = 0x8005,
  kAccessDenied = 0x8006,
};

// Bootstrap registers a client writes (GigE Vision bootstrap block).
inline constexpr uint32_t kHeartbeatTimeout = 0x0938;
inline constexpr uint32_t kControlChannelPrivilege = 0x0A00;
inline constexpr uint32_t kStreamChannelPort = 0x0D00;
inline constexpr uint32_t kStreamChannelPacketSize = 0x0D04;
inline constexpr uint32_t kStreamChannelDestination = 0x0D18;
// The bytes of the bootstrap block a discovery answer carries.
inline constexpr uint32_t kDiscoveryDataSize = 0xF8;

}  // namespace gvcp

// A register a client may write and the values it takes (`mask` picks the
// bits compared with the range; the others must be zero unless in `free_bits`).
struct WritableRegister {
  uint32_t address = 0;
  uint32_t min = 0;
  uint32_t max = 0;
  uint32_t mask = 0xFFFFFFFF;
  uint32_t free_bits = 0;
};

class RegisterMap {
 public:
  // The fake camera's register memory; the description follows it.
  static constexpr uint32_t kRegisterSpace = 0x10000;

  RegisterMap(uint32_t description_size, std::vector<WritableRegister> writable);

  uint32_t description_address() const noexcept { return kRegisterSpace; }
  uint32_t description_size() const noexcept { return description_size_; }
  // Both in 64-bit arithmetic. A read of registers stays below the end of
  // the register space; one of the description may run into the padding
  // that rounds it up to 4 bytes (read as zeros).
  bool register_block(uint64_t address, uint64_t size) const noexcept;
  bool description_block(uint64_t address, uint64_t size) const noexcept;
  // kSuccess, or the status that refuses writing `value` at `address`.
  uint16_t write_status(uint32_t address, uint32_t value) const noexcept;

 private:
  uint32_t description_size_;
  std::vector<WritableRegister> writable_;
};

struct GvcpRequest {
  uint16_t command = 0;
  uint16_t id = 0;
  // read_register: the registers; read/write_memory: the block's address.
  std::vector<uint32_t> addresses;
  // write_register and write_memory: one value per address, in order.
  std::vector<uint32_t> values;
  uint32_t size = 0;  // read_memory / write_memory: bytes
};

struct ScreenedPacket {
  enum class Verdict { drop, refuse, serve };
  Verdict verdict = Verdict::drop;
  uint16_t status = gvcp::kSuccess;  // refuse: why
  GvcpRequest request;               // refuse and serve: command and id at least
};

// Never throws; never reads outside `datagram`.
ScreenedPacket screen_gvcp(std::span<const uint8_t> datagram, const RegisterMap& map);

// An acknowledge: status, the answer's command (the request's + 1), the
// payload's length and the request's id, then the payload.
std::vector<uint8_t> gvcp_ack(uint16_t status, uint16_t command, uint16_t id,
                              std::span<const uint8_t> payload = {});

}  // namespace quarn::emulator
