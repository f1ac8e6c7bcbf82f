/*
 * Checks how the SDK function table behaves before and after a library is bound to it, and how the
 * loader picks the directory to load from. The first tests work on a temporary table, the middle
 * ones only resolve or reject a directory, and the last loads a real library into the process-wide
 * table. Tests that need the built engine skip themselves when its shared object is not on disk.
 * The environment variable is shared process state, so tests that change it do so through a guard
 * that puts it back.
 */
#include "flir_sdk/sdk_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_api.h"

namespace flir_sdk {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    // The old value is copied before the change, because setenv or unsetenv may invalidate the
    // pointer getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass string literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdkApi, UnboundFunctionThrowsNamingIt) {
  ScopedSdkApi api;
  try {
    sdk().ACS_ThermalImage_alloc();
    FAIL() << "stand-in did not throw";
  } catch (const FLIRSDKError& e) {
    EXPECT_NE(std::string(e.what()).find("ACS_ThermalImage_alloc"), std::string::npos) << e.what();
  }
}

TEST(SdkApi, ScopedTableRestoresEveryEntry) {
  const auto original = sdk().ACS_ThermalImage_getWidth;
  {
    ScopedSdkApi api;
    sdk().ACS_ThermalImage_getWidth = [](const ACS_ThermalImage*) { return 7; };
    EXPECT_EQ(sdk().ACS_ThermalImage_getWidth(nullptr), 7);
  }
  EXPECT_EQ(sdk().ACS_ThermalImage_getWidth, original);
}

TEST(SdkLoader, EnvironmentVariableWinsUnchecked) {
  // The directory does not exist, yet it is returned as given: the variable is not checked against
  // the disk.
  ScopedEnv env("ATLAS_C_SDK_DIR", "/no/such/sdk");
  EXPECT_EQ(_find_sdk_dir(), fs::path("/no/such/sdk"));
}

TEST(SdkLoader, WithoutEnvironmentFindsTheBuildTreeEngine) {
  ScopedEnv env("ATLAS_C_SDK_DIR", std::nullopt);
  const fs::path engine_dir(QUARN_ENGINE_DIR);
  if (!fs::exists(engine_dir / "lib" / "libatlas_c_sdk.so")) GTEST_SKIP() << "engine library not built";
  EXPECT_EQ(fs::weakly_canonical(_find_sdk_dir()), fs::weakly_canonical(engine_dir));
}

TEST(SdkLoader, MissingLibraryIsFileNotFoundNamingThePath) {
  const fs::path dir = fs::temp_directory_path() / "quarn-empty-sdk";
  // The lib directory is created but stays without the library, so the error concerns the file
  // itself.
  fs::create_directories(dir / "lib");
  try {
    _load_sdk(dir);
    FAIL() << "no error";
  } catch (const FileNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()),
              "SDK library not found: " + (dir / "lib" / "libatlas_c_sdk.so").string());
  }
}

TEST(SdkLoader, LoadsTheEngineAndBindsItsFunctions) {
  const char* env = std::getenv("ATLAS_C_SDK_DIR");
  const fs::path dir = env ? fs::path(env) : fs::path(QUARN_ENGINE_DIR);
  if (!fs::exists(dir / "lib" / "libatlas_c_sdk.so")) GTEST_SKIP() << "engine library not built";
  initialize_sdk();  // stays loaded: the table is process-wide
  EXPECT_TRUE(is_sdk_loaded());
  // The version is compared as a path: it names the loaded library file, not a number.
  EXPECT_EQ(fs::weakly_canonical(get_sdk_version()), fs::weakly_canonical(dir / "lib" / "libatlas_c_sdk.so"));
  // The error functions exist in every engine build.
  EXPECT_EQ(sdk().ACS_getLastErrorCode(), 0);
  ACS_String* text = sdk().ACS_getErrorMessage(ACS_Error{ACS_ERR_FILE_NOT_FOUND, nullptr});
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(sdk().ACS_String_get(text), "File not found");
  sdk().ACS_String_free(text);
}

}  // namespace
}  // namespace flir_sdk
