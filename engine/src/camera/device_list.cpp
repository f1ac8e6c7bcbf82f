/*
 * Lists cameras in two steps: a probe that shows whether the process can use the transport at all,
 * then a copy of Aravis's device list. The probe is needed because updating the list reports no
 * error, so a refused transport would look like an empty result. Both list functions end in
 * snapshot, which does its work under the shared mutex.
 */
#include "camera/device_list.h"

#include <arv.h>
#include <libusb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "base/engine_error.h"

namespace quarn::camera {

namespace {

// Building a std::string from a null pointer is undefined, so null becomes an empty string.
std::string text(const char* value) {
  return value != nullptr ? value : "";
}

std::vector<CameraIdentity> snapshot(ArvInterface* aravis_interface, CameraInterface interface_code) {
  std::vector<CameraIdentity> cameras;
  // One lock covers update, count and reads, because an index is meaningful only until the list is
  // next updated.
  std::lock_guard lock(device_list_mutex());
  arv_interface_update_device_list(aravis_interface);
  const unsigned count = arv_interface_get_n_devices(aravis_interface);
  for (unsigned i = 0; i < count; ++i) {
    CameraIdentity identity;
    identity.interface = interface_code;
    identity.device_id = text(arv_interface_get_device_id(aravis_interface, i));
    if (interface_code == CameraInterface::network) {
      identity.address = text(arv_interface_get_device_address(aravis_interface, i));
    }
    identity.display_name = display_name(text(arv_interface_get_device_vendor(aravis_interface, i)),
                                         text(arv_interface_get_device_model(aravis_interface, i)),
                                         text(arv_interface_get_device_serial_nbr(aravis_interface, i)));
    if (!identity.device_id.empty()) cameras.push_back(std::move(identity));
  }
  return cameras;
}

}  // namespace

// The function-local static is constructed on first use, and the language makes that construction
// thread-safe.
std::mutex& device_list_mutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<CameraIdentity> list_network_cameras() {
  // Opening the socket sends nothing; it only tests permission and is closed again before
  // discovery starts.
  const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) {
    throw EngineError(ErrorCode::no_device_access, "GigE Vision: this process may not open UDP sockets");
  }
  close(probe);
  return snapshot(arv_gv_interface_get_instance(), CameraInterface::network);
}

std::vector<CameraIdentity> list_usb_cameras() {
  libusb_context* context = nullptr;
  const int status = libusb_init(&context);
  if (status != 0) {
    throw EngineError(
        ErrorCode::no_device_access,
        std::string("USB3 Vision: the USB subsystem cannot be used (") + libusb_strerror(status) + ")");
  }
  libusb_device** devices = nullptr;
  const ssize_t listed = libusb_get_device_list(context, &devices);
  // A negative count means there is no list to free. List and context are released before the
  // check below, so the throwing path leaks neither.
  if (listed >= 0) libusb_free_device_list(devices, 1);
  libusb_exit(context);
  if (listed < 0) {
    throw EngineError(ErrorCode::no_device_access,
                      std::string("USB3 Vision: USB devices cannot be listed (") +
                          libusb_strerror(static_cast<int>(listed)) + ")");
  }
  return snapshot(arv_uv_interface_get_instance(), CameraInterface::usb);
}

}  // namespace quarn::camera
