// One emulated GigE Vision device: Aravis's fake camera as the register store
// and frame source, served on a loopback address by our own thread. The
// thread answers GVCP (port 3956) only with requests that passed
// screen_gvcp() against the device's register map, so no datagram reaches
// the fake camera's memory unchecked, and streams GVSP to the destination
// the controlling client set, while it keeps the control channel and
// acquisition runs. Control follows GigE Vision: the client that takes the
// privilege register owns writes until it lets go or stops answering for
// the heartbeat timeout.
#pragma once

#include <arv.h>
#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "camera/gobject_ptr.h"
#include "emulator/gvcp_request.h"

namespace quarn::emulator {

class GigeDevice {
 public:
  // Reads the description file at once. Throws EngineError
  // (ErrorCode::no_device_access) when the device cannot listen on `address`,
  // naming the address, the port and the system's reason.
  GigeDevice(const std::string& address, const std::string& serial, const std::string& description_path,
             std::vector<WritableRegister> writable);
  ~GigeDevice();
  GigeDevice(const GigeDevice&) = delete;
  GigeDevice& operator=(const GigeDevice&) = delete;

  // The register store and frame source; set it up before start().
  ArvFakeCamera* fake_camera() const noexcept { return camera_.get(); }
  void start();

 private:
  class Socket {
   public:
    explicit Socket(int fd = -1) noexcept : fd_(fd) {}
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const noexcept { return fd_; }

   private:
    int fd_;
  };

  void run();
  void serve_pending();
  void answer(std::span<const uint8_t> datagram, const sockaddr_in& from);
  std::vector<uint8_t> carry_out(const GvcpRequest& request, bool may_write);
  bool streaming();
  void send_frame();
  void stop_streaming();
  uint32_t read_register(uint32_t address);

  camera::GObjectPtr<ArvFakeCamera> camera_;
  RegisterMap map_;
  Socket control_;
  Socket stream_;
  std::thread thread_;
  std::atomic<bool> stop_{false};

  // The device thread's own.
  std::optional<sockaddr_in> controller_;
  int64_t controller_heard_us_ = 0;
  camera::GObjectPtr<ArvBuffer> frame_;
  size_t frame_size_ = 0;
};

}  // namespace quarn::emulator
