/*
 * Plays one GigE Vision camera over UDP: one socket takes control requests, the other sends
 * picture packets. start() launches a single thread in run(), which answers requests until the
 * next frame is due and then sends that frame if a client holds control and acquisition is on. The
 * settings a client writes live in the registers of Aravis's fake camera and are read anew where
 * needed, so a write takes effect without further signalling. Requests pass screen_gvcp() before
 * carry_out() acts on them.
 */
#include "emulator/gige_device.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/engine_error.h"
#include "format_core/byte_writer.h"

namespace quarn::emulator {

namespace {

// Aravis's fake camera: acquisition on/off.
constexpr uint32_t kAcquisitionRegister = 0x124;
// GVSP: leader, trailer and payload packets; IP, UDP and GVSP headers that a
// packet size counts besides the data.
constexpr uint32_t kLeader = 1;
constexpr uint32_t kTrailer = 2;
constexpr uint32_t kPayload = 3;
constexpr uint16_t kImagePayload = 1;
// A packet size of 1500 thus leaves 1500 - 36 = 1464 bytes for picture data.
constexpr uint32_t kStreamOverhead = 20 + 8 + 8;
constexpr uint32_t kMinPacketSize = 576;
constexpr uint32_t kMaxPacketSize = 16384;
// Datagrams answered in one go before the frame clock is looked at again.
constexpr int kDatagramsPerRound = 64;

// Address and port must both match, so two sockets of one program count as different peers. Both
// sides are in network byte order and need no conversion.
bool same_peer(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

bool loopback(uint32_t host_order_address) {
  return (host_order_address >> 24) == 127;
}

// A UDP socket listening on `address` (`port` 0: any free port). Throws
// EngineError(ErrorCode::no_device_access) naming the address, the port and
// the system's reason.
int bound_socket(const std::string& address, uint16_t port) {
  const auto refuse = [&](int error) {
    std::string reason = "emulated camera cannot listen on " + address;
    if (port != 0) reason += " port " + std::to_string(port);
    reason += std::string(": ") + std::strerror(error);
    if (error == EADDRINUSE) reason += " (another emulator, in this or another process, is using it)";
    return EngineError(ErrorCode::no_device_access, reason);
  };
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) throw refuse(EINVAL);
  // Non-blocking, so that serve_pending() can read until nothing is left without holding up the
  // frame clock.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) throw refuse(errno);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    // Saved first, because close() may change errno.
    const int error = errno;
    ::close(fd);
    throw refuse(error);
  }
  return fd;
}

// Every stream packet starts with these eight bytes. The format fills the top byte of the last
// word and the packet id the lower 24 bits: payload packet 5 gives 0x03000005.
void put_header(ByteWriter& packet, uint16_t block_id, uint32_t format, uint32_t packet_id) {
  packet.u16(0);  // status: success
  packet.u16(block_id);
  packet.u32((format << 24) | (packet_id & 0xFFFFFF));
}

}  // namespace

GigeDevice::Socket::~Socket() {
  if (fd_ >= 0) ::close(fd_);
}

GigeDevice::GigeDevice(const std::string& address, const std::string& serial,
                       const std::string& description_path, std::vector<WritableRegister> writable)
    : camera_(arv_fake_camera_new_full(serial.c_str(), description_path.c_str())),
      map_(0, {}),
      control_(bound_socket(address, gvcp::kPort)),
      stream_(bound_socket(address, 0)) {
  if (!camera_)
    throw EngineError(ErrorCode::no_device_access, "emulated camera " + serial + " cannot be made");
  size_t description_size = 0;
  arv_fake_camera_get_genicam_xml(camera_.get(), &description_size);
  // The map needs the length of the description, which is known only once the fake camera exists;
  // until then an empty map holds its place.
  map_ = RegisterMap(static_cast<uint32_t>(description_size), std::move(writable));
  camera::GObjectPtr<GInetAddress> inet(g_inet_address_new_from_string(address.c_str()));
  arv_fake_camera_set_inet_address(camera_.get(), inet.get());
}

GigeDevice::~GigeDevice() {
  // The thread waits at most 100 ms in one poll, so it sees the flag soon. It must be joined
  // before the members go, since it uses the sockets and the fake camera.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void GigeDevice::start() {
  // Call this once: assigning to a std::thread that is still joinable ends the process.
  thread_ = std::thread(&GigeDevice::run, this);
}

void GigeDevice::run() {
  constexpr int64_t kIdleRoundUs = 100000;
  while (!stop_) {
    guint64 next_frame_us = g_get_real_time() + kIdleRoundUs;
    // Replaces the idle deadline with the time the next frame is due, on the same clock as
    // g_get_real_time().
    if (streaming()) arv_fake_camera_get_sleep_time_for_next_frame(camera_.get(), &next_frame_us);
    for (int64_t now = g_get_real_time(); !stop_ && now < static_cast<int64_t>(next_frame_us);
         now = g_get_real_time()) {
      // Rounded down to whole milliseconds: 16667 us left waits 16 ms. Below 1 ms the wait is 0
      // and the loop polls without sleeping, so the frame is not late by a rounded-up wait.
      const int64_t wait_ms = std::clamp<int64_t>((static_cast<int64_t>(next_frame_us) - now) / 1000, 0, 100);
      pollfd watched{control_.fd(), POLLIN, 0};
      if (::poll(&watched, 1, static_cast<int>(wait_ms)) > 0) serve_pending();
    }
    if (stop_) break;
    // Asked again, because requests answered during the wait may have started or stopped the
    // stream.
    if (streaming()) {
      send_frame();
    } else {
      // Frees the frame buffer; the next stream allocates one for the payload size it finds.
      stop_streaming();
    }
  }
}

void GigeDevice::serve_pending() {
  uint8_t datagram[2048];
  for (int i = 0; i < kDatagramsPerRound; ++i) {
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    // MSG_TRUNC makes recvfrom return the full length of the datagram, not just the part stored:
    // one of 3000 bytes returns 3000, which is how the check below sees that it did not fit.
    const ssize_t received = ::recvfrom(control_.fd(), datagram, sizeof datagram, MSG_TRUNC,
                                        reinterpret_cast<sockaddr*>(&from), &from_size);
    if (received < 0) return;
    // A datagram longer than any request is cut off: drop it.
    if (static_cast<size_t>(received) > sizeof datagram || from_size != sizeof from) continue;
    answer(std::span<const uint8_t>(datagram, static_cast<size_t>(received)), from);
  }
}

// The order matters: a controller silent for too long is released first, so that this very
// datagram may take control. Then the request is screened, carried out and answered, and last
// controller_ is matched to the privilege register, which the request may have changed.
void GigeDevice::answer(std::span<const uint8_t> datagram, const sockaddr_in& from) {
  const int64_t now_us = g_get_real_time();
  if (controller_) {
    const int64_t timeout_ms = read_register(gvcp::kHeartbeatTimeout);
    if (now_us - controller_heard_us_ > timeout_ms * 1000) {
      controller_.reset();
      // Clearing the register also makes streaming() false, so the frames stop with the lost
      // controller.
      arv_fake_camera_write_register(camera_.get(), gvcp::kControlChannelPrivilege, 0);
    } else if (same_peer(*controller_, from)) {
      // Any datagram from the controller counts as a sign of life, even one that the screening
      // then drops.
      controller_heard_us_ = now_us;
    }
  }
  const ScreenedPacket screened = screen_gvcp(datagram, map_);
  std::vector<uint8_t> reply;
  switch (screened.verdict) {
    case ScreenedPacket::Verdict::drop:
      return;
    case ScreenedPacket::Verdict::refuse:
      reply = gvcp_ack(screened.status, screened.request.command, screened.request.id);
      break;
    case ScreenedPacket::Verdict::serve:
      // With no controller any peer may write, which is how a client takes control in the first
      // place.
      reply = carry_out(screened.request, !controller_ || same_peer(*controller_, from));
      break;
  }
  ::sendto(control_.fd(), reply.data(), reply.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&from),
           sizeof from);

  const bool privileged = read_register(gvcp::kControlChannelPrivilege) != 0;
  // Privilege set while no controller is known means that this sender has just taken it.
  if (!controller_ && privileged) {
    controller_ = from;
    controller_heard_us_ = now_us;
  } else if (controller_ && !privileged) {
    controller_.reset();
  }
}

std::vector<uint8_t> GigeDevice::carry_out(const GvcpRequest& request, bool may_write) {
  ByteWriter payload(ByteOrder::big);
  switch (request.command) {
    case gvcp::kDiscovery: {
      std::vector<uint8_t> block(gvcp::kDiscoveryDataSize);
      arv_fake_camera_read_memory(camera_.get(), 0, gvcp::kDiscoveryDataSize, block.data());
      payload.append(block);
      break;
    }
    case gvcp::kReadRegister:
      for (const uint32_t address : request.addresses) payload.u32(read_register(address));
      break;
    case gvcp::kReadMemory: {
      const uint32_t address = request.addresses.front();
      // Filled with zeros, so that the part of a read beyond the end of the description goes out
      // as zeros. With 5000 bytes of description, 512 bytes from offset 4800 are 200 bytes of text
      // and 312 zeros.
      std::vector<uint8_t> block(request.size, 0);
      if (map_.register_block(address, request.size)) {
        arv_fake_camera_read_memory(camera_.get(), address, request.size, block.data());
      } else {
        size_t size = 0;
        const char* description = arv_fake_camera_get_genicam_xml(camera_.get(), &size);
        const size_t offset = address - map_.description_address();
        if (description != nullptr && offset < size) {
          std::memcpy(block.data(), description + offset, std::min<size_t>(block.size(), size - offset));
        }
      }
      payload.u32(address);
      payload.append(block);
      break;
    }
    case gvcp::kWriteRegister:
    case gvcp::kWriteMemory: {
      // Only writes depend on who asks; discovery and reads are answered for every peer.
      if (!may_write) return gvcp_ack(gvcp::kAccessDenied, request.command, request.id);
      for (size_t i = 0; i < request.addresses.size(); ++i) {
        // Addresses and values are paired by position, so the request must hold a value for each
        // address.
        arv_fake_camera_write_register(camera_.get(), request.addresses[i], request.values[i]);
      }
      payload.u16(0);
      payload.u16(static_cast<uint16_t>(request.command == gvcp::kWriteRegister ? request.addresses.size()
                                                                                : request.size));
      break;
    }
    default:
      return gvcp_ack(gvcp::kNotImplemented, request.command, request.id);
  }
  return gvcp_ack(gvcp::kSuccess, request.command, request.id, payload.bytes());
}

uint32_t GigeDevice::read_register(uint32_t address) {
  // Starts at 0, so that a read which sets nothing counts as "off" or "none" for the callers.
  // Values are in host byte order, as send_frame() expects before its htonl().
  guint32 value = 0;
  arv_fake_camera_read_register(camera_.get(), address, &value);
  return value;
}

bool GigeDevice::streaming() {
  return read_register(gvcp::kControlChannelPrivilege) != 0 && read_register(kAcquisitionRegister) != 0;
}

void GigeDevice::stop_streaming() {
  frame_.reset();
}

void GigeDevice::send_frame() {
  // The destination as the client set it now: a client that restarts its
  // stream between two frames gives a new port.
  const uint32_t host = read_register(gvcp::kStreamChannelDestination);
  const uint32_t port = read_register(gvcp::kStreamChannelPort) & 0xFFFF;
  // The register map admits only loopback destinations; checked again here.
  if (!loopback(host) || port == 0) return;
  sockaddr_in destination{};
  destination.sin_family = AF_INET;
  destination.sin_addr.s_addr = htonl(host);
  destination.sin_port = htons(static_cast<uint16_t>(port));
  // One buffer serves all frames of a stream and is refilled each time; its size is kept in
  // frame_size_ for the packet loop.
  if (!frame_) {
    const size_t payload = arv_fake_camera_get_payload(camera_.get());
    if (payload == 0) return;
    frame_.reset(arv_buffer_new(payload, nullptr));
    frame_size_ = payload;
  }
  guint32 packet_size = 0;
  arv_fake_camera_fill_buffer(camera_.get(), frame_.get(), &packet_size);
  // A frame that could not be filled is skipped, and run() tries again at the next frame time.
  if (arv_buffer_get_status(frame_.get()) != ARV_BUFFER_STATUS_SUCCESS) return;
  // The mask drops the flags in the top bits: 0x400005DC becomes 0x5DC = 1500. The lower limit
  // also keeps the subtraction of kStreamOverhead below from wrapping around.
  packet_size = std::clamp<guint32>(packet_size & 0xFFFF, kMinPacketSize, kMaxPacketSize);
  // The whole buffer is the picture (the fill functions write all of it).
  const size_t size = frame_size_;
  const auto* data = static_cast<const uint8_t*>(arv_buffer_get_data(frame_.get(), nullptr));
  const auto block_id = static_cast<uint16_t>(arv_buffer_get_frame_id(frame_.get()));
  // Does not wait: a packet the socket cannot take at once is lost, as UDP allows, rather than
  // holding up the control requests on this same thread.
  const auto send = [&](const ByteWriter& packet) {
    ::sendto(stream_.fd(), packet.bytes().data(), packet.size(), MSG_DONTWAIT,
             reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
  };

  ByteWriter leader(ByteOrder::big);
  put_header(leader, block_id, kLeader, 0);
  const guint64 timestamp = arv_buffer_get_timestamp(frame_.get());
  leader.u16(0);
  leader.u16(kImagePayload);
  leader.u32(static_cast<uint32_t>(timestamp >> 32));
  leader.u32(static_cast<uint32_t>(timestamp));
  leader.u32(arv_buffer_get_image_pixel_format(frame_.get()));
  leader.u32(static_cast<uint32_t>(arv_buffer_get_image_width(frame_.get())));
  leader.u32(static_cast<uint32_t>(arv_buffer_get_image_height(frame_.get())));
  leader.u32(0);  // x offset
  leader.u32(0);  // y offset
  leader.u16(0);  // x padding
  leader.u16(0);  // y padding
  send(leader);

  const size_t block_size = packet_size - kStreamOverhead;
  // The leader has packet id 0, so the data starts at 1.
  uint32_t packet_id = 1;
  // For 614400 bytes in blocks of 1464 this sends 420 packets, the last with 984 bytes, and leaves
  // packet_id at 421 for the trailer.
  for (size_t offset = 0; offset < size; offset += block_size, ++packet_id) {
    ByteWriter block(ByteOrder::big);
    put_header(block, block_id, kPayload, packet_id);
    block.append(std::span<const uint8_t>(data + offset, std::min(block_size, size - offset)));
    send(block);
  }

  ByteWriter trailer(ByteOrder::big);
  put_header(trailer, block_id, kTrailer, packet_id);
  // Written as one 32-bit word: a zero half followed by the payload type, the same four bytes as
  // the leader's two u16 calls.
  trailer.u32(kImagePayload);
  trailer.u32(static_cast<uint32_t>(arv_buffer_get_image_height(frame_.get())));
  send(trailer);
}

}  // namespace quarn::emulator
