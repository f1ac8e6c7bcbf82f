#pragma once
// The values of quarn-thermal's options, read from their text. Each throws
// UsageError naming the option and what it expected.
#include <cstdint>
#include <string>
#include <utility>

#include "cli_options.h"

namespace quarn_tool {

double parse_number(const std::string& option, const std::string& text);
// `value` when it lies in [low, high] (low itself excluded when `low_open`).
double in_range(const std::string& option, double value, double low, double high, bool low_open);
// A whole number of at least `least`; `what` says what is expected.
int64_t parse_count(const std::string& option, const std::string& text, int64_t least, const char* what);
int64_t parse_frame(const std::string& option, const std::string& text);
unsigned parse_jobs(const std::string& text);
std::pair<double, double> parse_span(const std::string& low_text, const std::string& high_text);
flir_sdk::FileFormat parse_format(const std::string& text);
FramesFormat parse_frames_format(const std::string& text);
// temps: CSV or TIFF.
FramesFormat parse_temps_format(const std::string& text);

// Whether `path` ends in .seq or .csq, in any letter case.
bool has_sequence_extension(const std::string& path);
// record's -o and live's --record: `path` when it names a sequence file.
const std::string& sequence_output(const std::string& option, const std::string& path);

// cameras and live.
uint32_t parse_interfaces(const std::string& text);
double parse_seconds(const std::string& text);
int64_t parse_milliseconds(const std::string& text);

}  // namespace quarn_tool
