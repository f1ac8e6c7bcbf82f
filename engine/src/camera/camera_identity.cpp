/*
 * Parses address strings with inet_pton and builds the label shown in camera lists.
 */
#include "camera/camera_identity.h"

#include <arpa/inet.h>

namespace quarn::camera {

bool is_ipv4_address(const std::string& text) {
  in_addr parsed{};
  return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

bool is_loopback_address(const std::string& text) {
  in_addr parsed{};
  if (inet_pton(AF_INET, text.c_str(), &parsed) != 1) return false;
  return (ntohl(parsed.s_addr) >> 24) == 127;
}

std::string display_name(const std::string& vendor, const std::string& model, const std::string& serial) {
  // The space check keeps vendor "AB" in front of model "ABC 5", which merely shares its first
  // letters.
  const bool model_names_vendor = !vendor.empty() && model.starts_with(vendor) &&
                                  (model.size() == vendor.size() || model[vendor.size()] == ' ');
  std::string name = model_names_vendor ? "" : vendor;
  if (!model.empty()) name += (name.empty() ? "" : " ") + model;
  if (!serial.empty()) name += (name.empty() ? "" : " ") + ("(" + serial + ")");
  return name;
}

}  // namespace quarn::camera
