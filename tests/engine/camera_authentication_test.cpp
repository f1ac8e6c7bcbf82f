// Authentication: the client's key and certificate are made with OpenSSL in
// the certificate folder; cameras without client certificates approve.
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "atlas_c_sdk.h"

namespace {

namespace fs = std::filesystem;

// Removes what an earlier run left but, on purpose for these tests, does not create the folder:
// authentication has to do that itself.
fs::path scratch(const std::string& name) {
  const char* tmp = std::getenv("QUARN_TEST_TMP");
  const auto dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / ("auth_" + name);
  fs::remove_all(dir);
  return dir;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives an empty string when the file cannot be opened or parsed, so a test fails on the
// comparison instead of crashing. The zeroed buffer gives the same for a subject without a common
// name.
std::string common_name_of(const fs::path& certificate) {
  FILE* file = std::fopen(certificate.c_str(), "r");
  if (file == nullptr) return {};
  X509* parsed = PEM_read_X509(file, nullptr, nullptr, nullptr);
  std::fclose(file);
  if (parsed == nullptr) return {};
  char name[256] = {};
  X509_NAME_get_text_by_NID(X509_get_subject_name(parsed), NID_commonName, name, sizeof name);
  X509_free(parsed);
  return name;
}

TEST(CameraAuthentication, CreatesTheFolderAndKeepsTheKeyAcrossCommonNames) {
  const fs::path folder = scratch("certs") / "nested" / "certs";
  ACS_Camera* camera = ACS_Camera_alloc();
  ACS_Identity* identity = ACS_Identity_fromIpAddress("127.0.0.2");

  // Neither "nested" nor "certs" exists yet, so this call has to create both levels before it can
  // store the key and the certificate. The base name becomes the file name, while the common name
  // goes into the certificate.
  ACS_AuthenticationResponse first =
      ACS_Camera_authenticate(camera, identity, folder.c_str(), "quarn-streamer", "quarn-streamer-kQzT",
                              ACS_AUTH_USE_DEFAULT_TIMEOUT);
  EXPECT_EQ(first.authenticationStatus, ACS_AUTH_STATUS_APPROVED) << ACS_getLastErrorMessage();
  const fs::path key = folder / "quarn-streamer.key";
  const fs::path certificate = folder / "quarn-streamer.crt";
  ASSERT_TRUE(fs::exists(key));
  struct stat info {};
  ASSERT_EQ(stat(key.c_str(), &info), 0);
  // The mask drops the file type bits from st_mode. The private key must be readable and writable
  // by its owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(common_name_of(certificate), "quarn-streamer-kQzT");
  const std::string first_key = read_text(key);

  // Same folder and base name, another common name: the key file must stay the same byte for byte,
  // while the certificate is issued again for the new name.
  ACS_AuthenticationResponse second =
      ACS_Camera_authenticate(camera, identity, folder.c_str(), "quarn-streamer", "quarn-streamer-AbCd",
                              ACS_AUTH_USE_DEFAULT_TIMEOUT);
  EXPECT_EQ(second.authenticationStatus, ACS_AUTH_STATUS_APPROVED);
  EXPECT_EQ(read_text(key), first_key);
  EXPECT_EQ(common_name_of(certificate), "quarn-streamer-AbCd");

  ACS_Identity_free(identity);
  ACS_Camera_free(camera);
}

TEST(CameraAuthentication, BadArgumentsAnswerUnknownWithAnError) {
  ACS_Camera* camera = ACS_Camera_alloc();
  ACS_Identity* identity = ACS_Identity_fromIpAddress("127.0.0.2");
  // The cases below hold pointers into this path's text, so it has to outlive the loop.
  const fs::path folder = scratch("bad");
  struct Case {
    const char* folder;
    const char* base;
    const char* common;
  };
  // Each case spoils one argument: a base name that climbs out of the folder, an empty base name,
  // an empty common name and a null folder. The base is never null, so it can be printed when a
  // check fails.
  for (const Case& c : {Case{folder.c_str(), "../escape", "cn"}, Case{folder.c_str(), "", "cn"},
                        Case{folder.c_str(), "base", ""}, Case{nullptr, "base", "cn"}}) {
    const auto response = ACS_Camera_authenticate(camera, identity, c.folder, c.base, c.common, -1);
    EXPECT_EQ(response.authenticationStatus, ACS_AUTH_STATUS_UNKNOWN) << c.base;
    EXPECT_EQ(ACS_getLastErrorCode(), ACS_ERR_INVALID_ARGUMENT) << c.base;
  }
  // "../escape" joined to the folder would put the key in the folder's parent. The error alone
  // would not show that nothing was written there.
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.key"));
  ACS_Identity_free(identity);
  ACS_Camera_free(camera);
}

}  // namespace
