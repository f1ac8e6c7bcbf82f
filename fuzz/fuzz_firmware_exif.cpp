// Fuzz target of the firmware lookup: the EXIF software tag of the photo a
// radiometric file embeds. The lookup skips the outer file's first 10000
// bytes, so the bytes are tried both as a whole file and placed after such a
// header.
//
// A found version must be a non-empty UTF-8 text without trailing NULs and
// without the vendor library's placeholder; anything else aborts the run.
// The same bytes also go through the lossy UTF-8 decoder, whose output must
// be valid UTF-8 and equal to its input when that already was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "flir_sdk/firmware_exif.h"
#include "flir_sdk/utf8_decode.h"
#include "i18n/utf8_validation.h"

namespace {

constexpr size_t kOuterHeaderBytes = 10000;

void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: %zu bytes\n", what, text.size());
  std::abort();
}

void check_version(const std::optional<std::string>& version) {
  if (!version) return;
  if (version->empty()) fail("empty firmware version", *version);
  if (version->back() == '\0') fail("firmware version ends in NUL", *version);
  if (version->find("Common_dll") != std::string::npos) fail("placeholder taken as version", *version);
  if (!quarn::i18n::is_valid_utf8(*version)) fail("firmware version is not UTF-8", *version);
}

void check_lossy_decoding(std::string_view bytes) {
  const std::string decoded = flir_sdk::utf8_replace_invalid(bytes);
  if (!quarn::i18n::is_valid_utf8(decoded)) fail("decoded text is not UTF-8", decoded);
  if (quarn::i18n::is_valid_utf8(bytes) && decoded != bytes) fail("valid UTF-8 changed by decoding", decoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  check_version(flir_sdk::firmware_from_embedded_jpeg(bytes));

  std::vector<uint8_t> file(kOuterHeaderBytes + size, 0);
  std::copy(bytes.begin(), bytes.end(), file.begin() + kOuterHeaderBytes);
  check_version(flir_sdk::firmware_from_embedded_jpeg(file));

  check_lossy_decoding(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
