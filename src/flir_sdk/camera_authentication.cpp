// Camera::authenticate and its defaults: the certificate folder and a fresh
// client name per call.
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <random>

#include "flir_sdk/camera.h"
#include "flir_sdk/sdk_api.h"
#include "flir_sdk/sdk_values.h"

namespace flir_sdk {
namespace {

// HOME wins when it is set and not empty; an empty one is skipped, since joining onto an empty
// path would give a folder relative to the working directory. Next comes the user's entry in the
// password database, and the working directory is the last resort.
std::filesystem::path home_dir() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path default_certificate_dir() {
  return home_dir() / ".quarn_thermal" / "certs";
}

std::string random_common_name(const std::string& base_name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::random_device device;
  // Both bounds are inclusive: 0 to 51 covers the 52 letters and leaves out the array's closing
  // NUL at index 52.
  std::uniform_int_distribution<int> pick(0, 51);
  std::string name = base_name + "-";
  for (int i = 0; i < 4; ++i) name += kLetters[pick(device)];
  return name;
}

int32_t Camera::authenticate(const ACS_Identity* identity,
                             const std::optional<std::filesystem::path>& cert_dir,
                             const std::string& base_name, const std::optional<std::string>& common_name) {
  ACS_Camera* camera = _camera();
  const std::filesystem::path folder = cert_dir ? *cert_dir : default_certificate_dir();
  // An existing folder is fine here; one that cannot be created throws
  // std::filesystem::filesystem_error before the SDK is asked.
  std::filesystem::create_directories(folder);
  const std::string name = common_name ? *common_name : random_common_name(base_name);
  const ACS_AuthenticationResponse response = sdk().ACS_Camera_authenticate(
      camera, identity, folder.string().c_str(), base_name.c_str(), name.c_str(), AUTH_USE_DEFAULT_TIMEOUT);
  return response.authenticationStatus;
}

}  // namespace flir_sdk
