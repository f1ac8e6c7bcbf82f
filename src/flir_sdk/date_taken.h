#pragma once
// When an image was taken, as its camera stored it.
#include <cstdint>
#include <string>

namespace flir_sdk {

struct DateTaken {
  int64_t utc_seconds = 0;  // since 1970-01-01 UTC
  int32_t milliseconds = 0;
  int32_t utc_offset_minutes = 0;  // the camera's time zone: local = UTC + offset

  bool operator==(const DateTaken&) const = default;
  // The camera's local time in ISO 8601 with its offset, milliseconds only
  // when not zero: "2013-05-09T20:22:23.335-06:00".
  std::string to_string() const;
};

}  // namespace flir_sdk
