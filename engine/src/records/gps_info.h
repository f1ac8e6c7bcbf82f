// The GPS record (FFF type 0x2B), decoded.
#pragma once

#include <cstdint>
#include <string>

namespace quarn {

struct GpsInfo {
  bool valid = false;  // stored flag 1 only (2, seen in a .csq, is of unknown meaning: not valid)
  char latitude_ref = 'N';
  char longitude_ref = 'E';
  double latitude = 0.0;   // degrees, negative south
  double longitude = 0.0;  // degrees, negative west
  float altitude = 0.0f;   // metres
  float dop = 0.0f;
  std::string map_datum;
  uint32_t time_stamp = 0;  // as stored (looks like hhmmss UTC)
};

}  // namespace quarn
