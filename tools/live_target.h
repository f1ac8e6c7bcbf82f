#pragma once
// Which camera live connects to: one given by IPv4 address (reached at once,
// no search), one given by id or name among those a search finds, or the
// first camera found. With the emulator the search covers only the engine's
// emulated cameras, which it starts, and never broadcasts.
#include <atlas_c_sdk.h>

#include <functional>
#include <memory>
#include <string>

#include "camera_options.h"

namespace quarn_tool {

struct LiveTarget {
  std::shared_ptr<ACS_Identity> identity;
  std::string label;  // how the camera is named in messages
};

// True for a dotted-quad IPv4 address.
bool is_ipv4_address(const std::string& text);

// Throws std::runtime_error "no camera found ..." and the like.
LiveTarget find_live_target(const CameraChoices& choices, const std::function<bool()>& cancelled);

}  // namespace quarn_tool
