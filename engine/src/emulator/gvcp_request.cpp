/*
 * Turns a raw control datagram into a verdict (drop, refuse or serve) without touching the
 * register store. screen_gvcp() checks the header and hands the payload to screen_command(), which
 * tests length first, then alignment and address against the RegisterMap, and for writes the
 * values too. A request is served only when every part of it passed; one bad entry refuses the
 * whole. gvcp_ack() builds the bytes of the answer and shares no state with the screening.
 */
#include "emulator/gvcp_request.h"

#include <algorithm>

#include "format_core/byte_view.h"
#include "format_core/byte_writer.h"

namespace quarn::emulator {

namespace {

using Verdict = ScreenedPacket::Verdict;

// Empties the request so that no half-collected write can be carried out by mistake; command and
// id stay, since the answer needs them.
ScreenedPacket refuse(ScreenedPacket screened, uint16_t status) {
  screened.verdict = Verdict::refuse;
  screened.status = status;
  screened.request.addresses.clear();
  screened.request.values.clear();
  screened.request.size = 0;
  return screened;
}

ScreenedPacket serve(ScreenedPacket screened) {
  screened.verdict = Verdict::serve;
  return screened;
}

// Addresses and values from `payload`, each write checked against the map.
uint16_t screen_writes(const RegisterMap& map, GvcpRequest& request) {
  // Runs before anything is carried out, so a bad third write also keeps the first two from taking
  // effect. Alignment comes first: a misaligned address reports kBadAlignment even if it is also
  // unlisted.
  for (size_t i = 0; i < request.addresses.size(); ++i) {
    if (request.addresses[i] % 4 != 0) return gvcp::kBadAlignment;
    const uint16_t status = map.write_status(request.addresses[i], request.values[i]);
    if (status != gvcp::kSuccess) return status;
  }
  return gvcp::kSuccess;
}

// `request` refers into `screened`, so it must not be used once `screened` has been moved into
// serve() or refuse().
ScreenedPacket screen_command(ScreenedPacket screened, ByteView payload, const RegisterMap& map) {
  GvcpRequest& request = screened.request;
  const uint64_t length = payload.size();
  switch (request.command) {
    case gvcp::kDiscovery:
      return serve(std::move(screened));
    case gvcp::kReadRegister: {
      // Four bytes per register, so one request reads at most 536 / 4 = 134 registers.
      if (length == 0 || length % 4 != 0 || length > gvcp::kMaxBlock)
        return refuse(std::move(screened), gvcp::kInvalidParameter);
      for (uint64_t offset = 0; offset < length; offset += 4) {
        const uint32_t address = payload.u32_at(offset);
        if (address % 4 != 0) return refuse(std::move(screened), gvcp::kBadAlignment);
        // Only the register space counts here; the description can be read through kReadMemory
        // alone.
        if (!map.register_block(address, 4)) return refuse(std::move(screened), gvcp::kInvalidAddress);
        request.addresses.push_back(address);
      }
      return serve(std::move(screened));
    }
    case gvcp::kWriteRegister: {
      // Address and value pairs of 8 bytes: at most 536 / 8 = 67 writes.
      if (length == 0 || length % 8 != 0 || length > gvcp::kMaxBlock)
        return refuse(std::move(screened), gvcp::kInvalidParameter);
      for (uint64_t offset = 0; offset < length; offset += 8) {
        request.addresses.push_back(payload.u32_at(offset));
        request.values.push_back(payload.u32_at(offset + 4));
      }
      const uint16_t status = screen_writes(map, request);
      return status == gvcp::kSuccess ? serve(std::move(screened)) : refuse(std::move(screened), status);
    }
    case gvcp::kReadMemory: {
      if (length != 8) return refuse(std::move(screened), gvcp::kInvalidParameter);
      const uint32_t address = payload.u32_at(0);
      // The size is the last two bytes of the payload; bytes 4 and 5 are not looked at.
      const uint32_t size = payload.u16_at(6);
      if (size == 0 || size % 4 != 0 || size > gvcp::kMaxBlock)
        return refuse(std::move(screened), gvcp::kInvalidParameter);
      if (address % 4 != 0) return refuse(std::move(screened), gvcp::kBadAlignment);
      // The block must lie wholly in one of the two areas; one that straddles their border fits
      // neither test and is refused.
      if (!map.register_block(address, size) && !map.description_block(address, size))
        return refuse(std::move(screened), gvcp::kInvalidAddress);
      request.addresses.push_back(address);
      request.size = size;
      return serve(std::move(screened));
    }
    case gvcp::kWriteMemory: {
      // The payload is a 4-byte address and then the data, so a length of 12 writes 8 bytes, and 8
      // is the least that carries a value.
      if (length < 8 || length % 4 != 0 || length - 4 > gvcp::kMaxBlock)
        return refuse(std::move(screened), gvcp::kInvalidParameter);
      const uint32_t address = payload.u32_at(0);
      if (address % 4 != 0) return refuse(std::move(screened), gvcp::kBadAlignment);
      const uint64_t size = length - 4;
      // Checked before the loop, so address + offset below cannot overflow 32 bits.
      if (!map.register_block(address, size)) return refuse(std::move(screened), gvcp::kInvalidAddress);
      for (uint64_t offset = 0; offset < size; offset += 4) {
        request.addresses.push_back(address + static_cast<uint32_t>(offset));
        request.values.push_back(payload.u32_at(4 + offset));
      }
      request.size = static_cast<uint32_t>(size);
      // The block is split into single registers, each of which must be writable: 8 bytes at
      // 0x0D00 need entries for both 0x0D00 and 0x0D04.
      const uint16_t status = screen_writes(map, request);
      return status == gvcp::kSuccess ? serve(std::move(screened)) : refuse(std::move(screened), status);
    }
    case gvcp::kPacketResend:
      // Takes no answer; the emulator keeps no frames to send again.
      return ScreenedPacket{};
    default:
      return refuse(std::move(screened), gvcp::kNotImplemented);
  }
}

}  // namespace

RegisterMap::RegisterMap(uint32_t description_size, std::vector<WritableRegister> writable)
    : description_size_(description_size), writable_(std::move(writable)) {}

bool RegisterMap::register_block(uint64_t address, uint64_t size) const noexcept {
  return size > 0 && address + size < kRegisterSpace;
}

bool RegisterMap::description_block(uint64_t address, uint64_t size) const noexcept {
  // Rounds up to whole words: a description of 1001 bytes may be read up to 1004. Widening first
  // keeps a size near 4 GiB from wrapping.
  const uint64_t padded = (uint64_t{description_size_} + 3) / 4 * 4;
  return size > 0 && address >= kRegisterSpace && address + size <= kRegisterSpace + padded;
}

// The first entry for an address decides. An unlisted address that exists is write-protected; one
// outside both areas is invalid.
uint16_t RegisterMap::write_status(uint32_t address, uint32_t value) const noexcept {
  const auto found = std::find_if(writable_.begin(), writable_.end(),
                                  [&](const WritableRegister& entry) { return entry.address == address; });
  if (found == writable_.end()) {
    return register_block(address, 4) || description_block(address, 4) ? gvcp::kWriteProtect
                                                                       : gvcp::kInvalidAddress;
  }
  // Example: with mask 0xFFFF and free_bits 0x80000000, the value 0x80000400 passes here and 0x400
  // is compared with the range, while 0x00010400 is refused for its stray bit.
  if ((value & ~(found->mask | found->free_bits)) != 0) return gvcp::kInvalidParameter;
  const uint32_t compared = value & found->mask;
  return compared >= found->min && compared <= found->max ? gvcp::kSuccess : gvcp::kInvalidParameter;
}

ScreenedPacket screen_gvcp(std::span<const uint8_t> datagram, const RegisterMap& map) {
  try {
    const ByteView bytes(datagram, ByteOrder::big);
    if (bytes.size() < gvcp::kHeaderSize || bytes.u8_at(0) != gvcp::kCommandKey) return ScreenedPacket{};
    ScreenedPacket screened;
    // Taken before the length check, so that even a refusal for a bad length can name its command
    // and id.
    screened.request.command = bytes.u16_at(2);
    screened.request.id = bytes.u16_at(6);
    const uint16_t length = bytes.u16_at(4);
    // A length field beyond the datagram's end is refused; surplus bytes after the stated length
    // are ignored.
    if (!bytes.contains(gvcp::kHeaderSize, length))
      return refuse(std::move(screened), gvcp::kInvalidParameter);
    return screen_command(std::move(screened), bytes.sub_view(gvcp::kHeaderSize, length), map);
  } catch (...) {
    return ScreenedPacket{};  // unreachable: every read above is inside the datagram
  }
}

std::vector<uint8_t> gvcp_ack(uint16_t status, uint16_t command, uint16_t id,
                              std::span<const uint8_t> payload) {
  ByteWriter ack(ByteOrder::big);
  ack.u16(status);
  ack.u16(static_cast<uint16_t>(command + 1));
  // The length field has 16 bits, so a payload must stay below 65536 bytes.
  ack.u16(static_cast<uint16_t>(payload.size()));
  ack.u16(id);
  ack.append(payload);
  return ack.take();
}

}  // namespace quarn::emulator
