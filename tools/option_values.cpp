/*
 * Converts option texts into numbers, enums and bit masks, throwing UsageError for text that does
 * not fit. Numbers go through whole, which accepts a text only if all of it is used, and then each
 * parser applies its own limits. Keywords for units and formats are compared in upper case, while
 * messages quote the text as it was typed.
 */
#include "option_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "flir_sdk/sdk_values.h"

namespace quarn_tool {
namespace {

std::string upper(std::string text) {
  // The lambda takes unsigned char because std::toupper is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// The whole text read as one number of type T; nothing when it is not one.
template <typename T>
std::optional<T> whole(const std::string& text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checking the end refuses trailing text: 12abc parses as 12 but stops early. Empty text, a
  // leading space or plus sign, and a number too large for T also give nothing. The decimal
  // separator is a point in every locale.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

flir_sdk::TemperatureUnit parse_unit(const std::string& text) {
  const std::string u = upper(text);
  if (u == "C") return flir_sdk::TemperatureUnit::CELSIUS;
  if (u == "F") return flir_sdk::TemperatureUnit::FAHRENHEIT;
  if (u == "K") return flir_sdk::TemperatureUnit::KELVIN;
  throw UsageError("--unit expects C, F or K, got '" + text + "'");
}

double parse_number(const std::string& option, const std::string& text) {
  const std::optional<double> value = whole<double>(text);
  // from_chars also reads inf and nan, so finiteness needs its own check.
  if (!value || !std::isfinite(*value)) throw UsageError(option + " expects a number, got '" + text + "'");
  return *value;
}

double in_range(const std::string& option, double value, double low, double high, bool low_open) {
  // The value must be finite, as parse_number returns it, because NaN compares false with both
  // bounds. With bounds 0 and 1 and low_open set, 0 is refused and 1 accepted.
  if (value > high || value < low || (low_open && value == low)) {
    char text[128];
    std::snprintf(text, sizeof text, " must be %s %g and at most %g", low_open ? "above" : "at least", low,
                  high);
    throw UsageError(option + text);
  }
  return value;
}

int64_t parse_count(const std::string& option, const std::string& text, int64_t least, const char* what) {
  const std::optional<int64_t> count = whole<int64_t>(text);
  // A number too large for 64 bits gets the same message as one below the least.
  if (!count || *count < least) throw UsageError(option + " expects " + what + ", got '" + text + "'");
  return *count;
}

int64_t parse_frame(const std::string& option, const std::string& text) {
  return parse_count(option, text, 0, "a frame number (0 is the first)");
}

unsigned parse_jobs(const std::string& text) {
  const std::optional<unsigned> jobs = whole<unsigned>(text);
  // A minus sign does not parse for an unsigned type, so -1 is refused here like any other bad
  // text.
  if (!jobs || *jobs == 0 || *jobs > 1024)
    throw UsageError("--jobs expects a number of files to work on at once (1 to 1024), got '" + text + "'");
  return *jobs;
}

std::pair<double, double> parse_span(const std::string& low_text, const std::string& high_text) {
  const double low = parse_number("--span", low_text);
  const double high = parse_number("--span", high_text);
  // Equal ends are refused too, so a returned span has a width above zero.
  if (!(low < high)) throw UsageError("--span expects LO below HI, got " + low_text + " and " + high_text);
  return {low, high};
}

flir_sdk::FileFormat parse_format(const std::string& text) {
  const std::string f = upper(text);
  if (f == "JPEG" || f == "JPG") return flir_sdk::FileFormat::JPEG;
  if (f == "FFF") return flir_sdk::FileFormat::FFF;
  throw UsageError("--format expects jpeg or fff, got '" + text + "'");
}

FramesFormat parse_frames_format(const std::string& text) {
  const std::string f = upper(text);
  if (f == "CSV") return FramesFormat::CSV;
  if (f == "PNG") return FramesFormat::PNG;
  if (f == "JPEG" || f == "JPG") return FramesFormat::JPEG;
  if (f == "FFF") return FramesFormat::FFF;
  if (f == "TIFF" || f == "TIF") return FramesFormat::TIFF;
  throw UsageError("--format expects csv, tiff, png, jpeg or fff, got '" + text + "'");
}

// Accepts fewer names than parse_frames_format: png, jpeg and fff are refused here.
FramesFormat parse_temps_format(const std::string& text) {
  const std::string f = upper(text);
  if (f == "CSV") return FramesFormat::CSV;
  if (f == "TIFF" || f == "TIF") return FramesFormat::TIFF;
  throw UsageError("--format expects csv or tiff, got '" + text + "'");
}

uint32_t parse_interfaces(const std::string& text) {
  uint32_t mask = 0;
  size_t begin = 0;
  // The <= gives an empty last name its turn. For "usb," begin reaches 4, the text's size, and the
  // empty name is refused; empty text fails the same way, so a returned mask has at least one
  // interface.
  while (begin <= text.size()) {
    // Without a further comma find returns npos, which min turns into the text's end.
    const size_t end = std::min(text.find(',', begin), text.size());
    const std::string name = text.substr(begin, end - begin);
    // Names must be in lower case with no spaces around them. A repeated name changes nothing, as
    // its bit is already set.
    if (name == "network")
      mask |= flir_sdk::COMM_INTERFACE_NETWORK;
    else if (name == "usb")
      mask |= flir_sdk::COMM_INTERFACE_USB;
    else if (name == "emulator")
      mask |= flir_sdk::COMM_INTERFACE_EMULATOR;
    else
      throw UsageError("--interfaces expects network, usb or emulator separated by commas, got '" + text +
                       "'");
    begin = end + 1;
  }
  return mask;
}

// Durations become clock time points in nanoseconds, which end 292 years
// after the clock's start: ten years keeps every sum far from overflow.
constexpr double kLongestSeconds = 10.0 * 365 * 24 * 3600;

double parse_seconds(const std::string& text) {
  const std::optional<double> value = whole<double>(text);
  // Fractions such as 0.5 are accepted, but zero is not.
  if (!value || !std::isfinite(*value) || *value <= 0.0 || *value > kLongestSeconds)
    throw UsageError("--seconds expects a number of seconds above 0 and at most " +
                     std::to_string(static_cast<int64_t>(kLongestSeconds)) + " (ten years), got '" + text +
                     "'");
  return *value;
}

bool has_sequence_extension(const std::string& path) {
  // Only the end of the text is looked at, not the file itself.
  const std::string name = upper(path);
  return name.ends_with(".SEQ") || name.ends_with(".CSQ");
}

// Returns the caller's own string by reference, so the result is valid only as long as that
// string.
const std::string& sequence_output(const std::string& option, const std::string& path) {
  if (!has_sequence_extension(path))
    throw UsageError(option + " names the sequence file to write, ending in .seq or .csq, not '" + path +
                     "'");
  return path;
}

int64_t parse_milliseconds(const std::string& text) {
  const std::optional<int64_t> value = whole<int64_t>(text);
  // This is 315360000000, which needs 64 bits.
  constexpr auto kLongest = static_cast<int64_t>(kLongestSeconds) * 1000;
  // The text is read as an integer, so 1.5 is refused rather than rounded.
  if (!value || *value < 1 || *value > kLongest)
    throw UsageError("--every-ms expects milliseconds (1 to " + std::to_string(kLongest) + "), got '" + text +
                     "'");
  return *value;
}

}  // namespace quarn_tool
