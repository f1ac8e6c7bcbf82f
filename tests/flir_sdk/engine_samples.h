// Real camera files for the tests that run over the engine: skipped when the
// samples folder (QUARN_SAMPLES_DIR) or the file is missing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "flir_sdk/sdk_loader.h"

namespace flir_sdk::testing {

inline std::filesystem::path sample_path(const std::string& name) {
  const char* dir = std::getenv("QUARN_SAMPLES_DIR");
  return dir == nullptr ? std::filesystem::path() : std::filesystem::path(dir) / name;
}

}  // namespace flir_sdk::testing

// Declares `var`, the sample `name`, and loads the engine.
#define REQUIRE_SAMPLE_AND_ENGINE(var, name)                                                       \
  const std::filesystem::path var = ::flir_sdk::testing::sample_path(name);                        \
  if (var.empty() || !std::filesystem::exists(var))                                                \
    GTEST_SKIP() << "samples folder missing: QUARN_SAMPLES_DIR not set or " << name << " missing"; \
  ::flir_sdk::initialize_sdk()
