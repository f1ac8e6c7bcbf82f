// Fuzz target of the firmware lookup: the EXIF software tag of the photo a
// radiometric file embeds in its FFF block. The bytes are tried both as a
// whole file and as the embedded photo of a small FFF block, so the fuzzer
// reaches the EXIF walker without having to build a block first.
//
// A found version must be a non-empty UTF-8 text without trailing NULs and
// without the vendor library's placeholder; anything else aborts the run.
// The same bytes also go through the lossy UTF-8 decoder, whose output must
// be valid UTF-8 and equal to its input when that already was, and through
// the reading of a JPEG's own EXIF directories and XMP packet, whose fields
// must each hold one kind of value, within the limits.
#include <cmath>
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
#include "flir_sdk/jpeg_metadata.h"
#include "format_core/byte_writer.h"
#include "format_core/fff_directory.h"
#include "format_core/unicode_text.h"

namespace {

void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: %zu bytes\n", what, text.size());
  std::abort();
}

void check_version(const std::optional<std::string>& version) {
  if (!version) return;
  if (version->empty()) fail("empty firmware version", *version);
  if (version->back() == '\0') fail("firmware version ends in NUL", *version);
  if (version->find("Common_dll") != std::string::npos) fail("placeholder taken as version", *version);
  if (!quarn::is_valid_utf8(*version)) fail("firmware version is not UTF-8", *version);
}

void check_fields(const std::vector<quarn::ExifField>& fields) {
  if (fields.size() > 512) fail("more fields than a directory may give", {});
  for (const quarn::ExifField& field : fields) {
    const int kinds = !field.bytes.empty() + !field.integers.empty() + !field.rationals.empty();
    if (kinds != 1) fail("a field with other than one kind of value", field.text());
    if (field.bytes.size() > 64 * 1024 || field.integers.size() > 32 * 1024 ||
        field.rationals.size() > 8 * 1024)
      fail("a value past the limit", {});
    if (!field.bytes.empty() && field.type == 2 && field.bytes.back() == 0)
      fail("text ends in NUL", field.text());
    for (const double value : field.rationals)
      if (!std::isfinite(value)) fail("a rational that is not finite", {});
  }
}

void check_metadata(std::span<const uint8_t> bytes) {
  const flir_sdk::JpegMetadata metadata = flir_sdk::JpegMetadata::from_file(bytes);
  check_fields(metadata.exif.image);
  check_fields(metadata.exif.exif);
  check_fields(metadata.exif.gps);
  if (metadata.xmp.size() > bytes.size()) fail("an XMP packet larger than the file", {});
}

void check_lossy_decoding(std::string_view bytes) {
  const std::string decoded = quarn::decode_utf8_lossy(bytes);
  if (!quarn::is_valid_utf8(decoded)) fail("decoded text is not UTF-8", decoded);
  if (quarn::is_valid_utf8(bytes) && decoded != bytes) fail("valid UTF-8 changed by decoding", decoded);
}

// A big-endian FFF block whose one record, the embedded image, holds the
// 32-byte geometry header and then `photo`.
std::vector<uint8_t> fff_with_photo(std::span<const uint8_t> photo) {
  constexpr uint32_t kRecordAt = quarn::kFffHeaderSize + quarn::kFffDirectoryEntrySize;
  quarn::ByteWriter out(quarn::ByteOrder::big);
  out.text("FFF", 4);
  out.zeros(16);
  out.u32(100);                           // format version
  out.u32(quarn::kFffHeaderSize);         // directory offset
  out.u32(1);                             // entries
  out.zeros(quarn::kFffHeaderSize - 32);  // rest of the header
  out.u16(quarn::fff_type::embedded_image);
  out.u16(0);
  out.u32(100);
  out.u32(1);
  out.u32(kRecordAt);
  out.u32(static_cast<uint32_t>(32 + photo.size()));
  out.zeros(12);
  out.zeros(32);
  out.append(photo);
  return out.take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  check_version(flir_sdk::firmware_from_embedded_jpeg(bytes));

  check_version(flir_sdk::firmware_from_embedded_jpeg(fff_with_photo(bytes)));
  check_metadata(bytes);

  check_lossy_decoding(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
