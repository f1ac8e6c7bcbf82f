// Real camera samples for the engine tests: where they are, opening them
// through the C interface, and the reference temperatures next to them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"
#include "support/reference_json.h"
#include "support/run_command.h"

namespace quarn::test {

// Gives an empty path when the variable is unset. Joining a name to that would yield a path
// relative to the working directory, so tests check with QUARN_REQUIRE_SAMPLES first.
inline std::filesystem::path samples_dir() {
  const char* dir = std::getenv("QUARN_SAMPLES_DIR");
  return dir == nullptr ? std::filesystem::path{} : std::filesystem::path(dir);
}

// A macro and not a function, because GTEST_SKIP returns from the function it is written in;
// inside a helper it would end the helper and let the test run on. Place it directly in the test
// body, before samples are used.
#define QUARN_REQUIRE_SAMPLES()                                                                           \
  do {                                                                                                    \
    if (quarn::test::samples_dir().empty() || !std::filesystem::is_directory(quarn::test::samples_dir())) \
      GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR is not set or not a folder";             \
  } while (0)

struct ImageDeleter {
  void operator()(ACS_ThermalImage* image) const noexcept { ACS_ThermalImage_free(image); }
};
using ImagePtr = std::unique_ptr<ACS_ThermalImage, ImageDeleter>;

// Opens a file; on failure returns null and leaves the last error set.
inline ImagePtr open_file(const std::filesystem::path& path) {
  ImagePtr image(ACS_ThermalImage_alloc());
  // The outcome is read from the thread's last error, so no other interface call may come between
  // opening and checking.
  ACS_ThermalImage_openFromFile(image.get(), path.c_str());
  if (ACS_getLastErrorCode() != 0) return nullptr;
  return image;
}

inline ImagePtr open_bytes(const std::vector<uint8_t>& bytes) {
  ImagePtr image(ACS_ThermalImage_alloc());
  ACS_ThermalImage_openFromMemory(image.get(), bytes.data(), bytes.size());
  if (ACS_getLastErrorCode() != 0) return nullptr;
  return image;
}

inline std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
  // A file that cannot be opened yields an empty vector and no exception, because the iterator of
  // a failed stream equals the end iterator at once.
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reference files: every sample that has reference/NAME.ref.json.
inline std::vector<std::string> reference_samples() {
  std::vector<std::string> names;
  const auto dir = samples_dir() / "reference";
  std::error_code ec;
  // With the error_code overload a missing folder gives an empty range, and so an empty list,
  // where the plain constructor would throw.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string file = entry.path().filename().string();
    const std::string suffix = ".ref.json";
    // The strict comparison leaves out a file called just ".ref.json", whose sample name would be
    // empty; "a.jpg.ref.json" gives "a.jpg".
    if (file.size() > suffix.size() && file.ends_with(suffix))
      names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  // Directory iteration has no specified order; sorting keeps the order of samples the same
  // between runs.
  std::sort(names.begin(), names.end());
  return names;
}

inline nlohmann::json load_reference(const std::string& sample) {
  return read_reference_json(samples_dir() / "reference" / (sample + ".ref.json"));
}

}  // namespace quarn::test
