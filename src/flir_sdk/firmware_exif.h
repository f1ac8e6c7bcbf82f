#pragma once
// The camera's firmware version as written into the EXIF software tag of the
// visual photo a radiometric file embeds: the FFF block's embedded-image
// record (in a radiometric JPEG, joined from its FLIR segments), whose JPEG
// starts after the record's 32-byte header. Never throws: malformed or
// missing data gives nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace flir_sdk {

std::optional<std::string> firmware_from_embedded_jpeg(std::span<const uint8_t> file_bytes);

}  // namespace flir_sdk
