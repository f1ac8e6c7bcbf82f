#include "flir_sdk/firmware_exif.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "flir_sdk/byte_reader.h"
#include "flir_sdk/utf8_decode.h"

namespace flir_sdk {
namespace {

// The embedded JPEG sits after the FFF data; the first 10000 bytes are the
// outer JPEG's own headers.
constexpr int64_t kFirstEmbeddedOffset = 10000;
constexpr int64_t kExifSearchWindow = 500;
constexpr uint32_t kMaxDirectoryEntries = 30;
constexpr uint16_t kSoftwareTag = 0x131;
constexpr uint16_t kAsciiType = 2;

std::optional<int64_t> find_embedded_jpeg(std::span<const uint8_t> bytes) {
  const auto size = static_cast<int64_t>(bytes.size());
  for (int64_t i = kFirstEmbeddedOffset; i < size - 100; ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xD8 && bytes[i + 2] == 0xFF &&
        (bytes[i + 3] == 0xE0 || bytes[i + 3] == 0xE1))
      return i;
  }
  return std::nullopt;
}

std::optional<int64_t> find_exif_header(std::span<const uint8_t> bytes, int64_t start) {
  const auto size = static_cast<int64_t>(bytes.size());
  const int64_t end = std::min(start + kExifSearchWindow, size - 20);
  for (int64_t j = start; j < end; ++j) {
    if (bytes[j] == 'E' && bytes[j + 1] == 'x' && bytes[j + 2] == 'i' && bytes[j + 3] == 'f') return j;
  }
  return std::nullopt;
}

std::string clean_software_text(std::string_view raw) {
  std::string text = ascii_replace_invalid(raw);
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

}  // namespace

std::optional<std::string> firmware_from_embedded_jpeg(std::span<const uint8_t> file_bytes) {
  const ByteReader reader(file_bytes);
  const auto jpeg = find_embedded_jpeg(file_bytes);
  if (!jpeg) return std::nullopt;
  const auto exif = find_exif_header(file_bytes, *jpeg);
  if (!exif) return std::nullopt;
  const auto tiff = static_cast<uint64_t>(*exif + 6);
  if (!reader.contains(tiff, 8)) return std::nullopt;
  const bool little = file_bytes[tiff] == 'I' && file_bytes[tiff + 1] == 'I';
  const auto ifd_offset = reader.u32(tiff + 4, little);
  if (!ifd_offset) return std::nullopt;
  const uint64_t directory = tiff + *ifd_offset;
  const auto entry_count = reader.u16(directory, little);
  if (!entry_count) return std::nullopt;
  const uint32_t entries = std::min<uint32_t>(*entry_count, kMaxDirectoryEntries);
  for (uint32_t k = 0; k < entries; ++k) {
    const uint64_t entry = directory + 2 + 12 * static_cast<uint64_t>(k);
    if (!reader.contains(entry, 12)) return std::nullopt;
    if (*reader.u16(entry, little) != kSoftwareTag) continue;
    if (*reader.u16(entry + 2, little) != kAsciiType) continue;
    const uint32_t count = *reader.u32(entry + 4, little);
    const std::string_view raw = count <= 4
                                     ? reader.text_clipped(entry + 8, count)
                                     : reader.text_clipped(tiff + *reader.u32(entry + 8, little), count);
    std::string text = clean_software_text(raw);
    if (!text.empty() && text.find("Common_dll") == std::string::npos) return text;
  }
  return std::nullopt;
}

std::optional<std::string> firmware_from_file(const std::filesystem::path& path) {
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return firmware_from_embedded_jpeg(bytes);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace flir_sdk
