// Objects behind the ACS_Identity and ACS_DiscoveredCamera handles.
#pragma once

#include <string>

#include "camera/camera_identity.h"

struct ACS_Identity_ {
  quarn::camera::CameraIdentity identity;
};

struct ACS_DiscoveredCamera_ {
  ACS_Identity_ identity;
  std::string display_name;
};
