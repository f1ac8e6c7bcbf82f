/*
 * Formats a stored UTC time as the camera's local time by shifting the seconds by the offset and
 * splitting the result into calendar date and time of day.
 */
#include "flir_sdk/date_taken.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace flir_sdk {

std::string DateTaken::to_string() const {
  using namespace std::chrono;
  const sys_seconds local{seconds(utc_seconds + int64_t{utc_offset_minutes} * 60)};
  // Rounds down even before 1970: local second -1 gives 1969-12-31 and 23:59:59, never a negative
  // time.
  const sys_days day = floor<days>(local);
  const year_month_day date(day);
  const hh_mm_ss time(local - day);
  char text[64];
  int n = std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                        static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                        static_cast<int>(time.seconds().count()));
  if (milliseconds != 0) n += std::snprintf(text + n, sizeof text - n, ".%03d", milliseconds);
  // The sign is printed separately, so both parts must be positive: -210 becomes "-03:30".
  const int offset = std::abs(utc_offset_minutes);
  std::snprintf(text + n, sizeof text - n, "%c%02d:%02d", utc_offset_minutes < 0 ? '-' : '+', offset / 60,
                offset % 60);
  return text;
}

}  // namespace flir_sdk
