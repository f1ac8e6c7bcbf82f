#pragma once
// Looking for cameras for a while: one discovery per interface, so that every
// camera found is known with its interface, and the cameras present when the
// search ends (those found and not lost since), each with an identity of the
// caller's own for connecting.
#include <atlas_c_sdk.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn_tool {

struct FoundCamera {
  std::string name;
  std::string id;       // the device id; empty when the engine gives none
  std::string address;  // IPv4; empty for USB cameras
  uint32_t comm_interface = 0;
  std::shared_ptr<ACS_Identity> identity;  // a copy, freed with the last holder
};

struct CameraSearch {
  std::vector<FoundCamera> cameras;
  // One line per interface that could not be searched, "usb: reason".
  std::vector<std::string> errors;
  uint32_t failed_interfaces = 0;
};

struct SearchLimits {
  // The search ends this long after it began at the latest.
  std::chrono::milliseconds longest{10'000};
  // Keep looking until `longest` even after every interface was searched once.
  bool full_time = false;
  // Ends the search at once when it returns true for a camera found.
  std::function<bool(const FoundCamera&)> enough;
  // Ends the search at once when it turns true (an interrupt).
  std::function<bool()> cancelled;
};

// Searches the interfaces of the mask (COMM_INTERFACE_* bits). Throws
// FLIRSDKError when a discovery cannot be made or started.
CameraSearch search_cameras(uint32_t interfaces, const SearchLimits& limits);

}  // namespace quarn_tool
