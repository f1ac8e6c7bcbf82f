#pragma once
// A scripted stand-in for the engine: tests install captureless functions into
// the SDK table that record each call by name and answer from FakeSdk's
// fields. FakeSdkScope saves and restores the table around a test.
#include <atlas_c_sdk.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "flir_sdk/image_file.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk::testing {

// Distinct non-null fake handles.
template <typename Handle>
Handle* handle(uintptr_t id) {
  return reinterpret_cast<Handle*>(id * 16);
}

struct FakeSdk {
  std::vector<std::string> calls;
  // Name of the function whose call sets the last error (failing_code).
  std::string failing_function;
  int32_t failing_code = ACS_ERR_FILE_READ;
  int32_t error_code = 0;
  std::optional<std::string> error_detail = "disk on fire";
  std::optional<std::string> error_text = "File could not be read";

  // Image
  int32_t width = 640;
  int32_t height = 480;
  std::vector<double> values;  // row-major width x height; empty: filled with 20.0
  ACS_Rectangle last_area{};
  size_t last_buffer_size = 0;
  bool statistics_view = true;
  ACS_Point hot_spot{1, 2};
  ACS_Point cold_spot{3, 4};
  // The engine's statistics: minimum, maximum, mean, standard deviation.
  double statistics[4] = {1.0, 4.0, 2.5, 1.118};
  size_t invalid_pixels = 0;
  size_t out_of_range_pixels = 0;
  std::string last_native_path;
  // The file source FakeSdkScope installs: every path reads as file_bytes
  // (missing_path, when set, fails to read); file_reads lists the reads.
  std::vector<uint8_t> file_bytes{'F', 'F', 'F', 0};
  std::string missing_path;
  std::vector<std::string> file_reads;
  std::vector<uint8_t> opened_bytes;  // what openFromMemory got
  std::string warnings_text;          // what getWarnings answers
  int32_t last_int_arg = -1;

  // Colour and rendering
  bool scale_view = true;
  std::optional<std::string> palette_name = "iron";
  bool palette_object = true;
  std::vector<bool> auto_scale_calls;
  std::vector<ACS_ThermalValue> scale_set;
  int32_t picture_width = 4;
  int32_t picture_height = 2;
  int32_t picture_stride = 16;
  std::vector<uint8_t> picture_bytes;
  bool fusion_view = true;
  ACS_Rectangle pip_area{0, 0, 0, 0};
  std::vector<ACS_Rectangle> pip_set;
  int32_t visual_width = 0;
  int32_t visual_height = 0;

  // Measurements and isotherms (filled by the tests that use them)
  std::map<std::string, std::vector<int64_t>> int_args;
  std::map<std::string, std::vector<double>> double_args;
  std::vector<std::string> labels_set;

  void record(const std::string& name) {
    calls.push_back(name);
    error_code = name == failing_function ? failing_code : 0;
  }
  size_t count(const std::string& name) const;
  // Position of the first call of `name` in `calls`, or -1.
  long index_of(const std::string& name) const;
};

FakeSdk& fake();

// Installs the error functions, native strings and the basic image functions
// (alloc, open, create, free, size, values, statistics, unit, warnings) over
// stand-ins, and an in-memory file source for opening.
class FakeSdkScope {
 public:
  FakeSdkScope();
  ~FakeSdkScope();
  FakeSdkScope(const FakeSdkScope&) = delete;
  FakeSdkScope& operator=(const FakeSdkScope&) = delete;

 private:
  ScopedSdkApi api_;
  ScopedFileReader files_;
};

// Installs the colorizer, renderer, palette, scale and fusion functions.
void install_render_fakes();

}  // namespace flir_sdk::testing
