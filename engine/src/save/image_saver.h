// Builds the bytes of a saved image: the FFF block with every record of the
// source kept byte for byte except those whose content changed (camera info,
// palette, measurements, isotherms), and, for a radiometric JPEG, the preview
// around it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "image/thermal_image.h"
#include "records/camera_info_writer.h"

namespace quarn {

// What the view contributes to a save; absent parts leave the stored records.
struct ViewForSave {
  std::optional<DisplayScale> scale;                   // a fixed span, in raw counts
  std::optional<std::vector<uint8_t>> palette_record;  // the current palette, encoded
};

struct PreviewPicture {
  std::span<const uint8_t> rgba;
  int width = 0;
  int height = 0;
  int stride = 0;
};

std::vector<uint8_t> build_fff_for_save(ThermalImage& image, const ViewForSave& view);

std::vector<uint8_t> build_radiometric_jpeg(ThermalImage& image, const ViewForSave& view,
                                            const PreviewPicture& preview);

// The containers an image is saved in: a radiometric JPEG or a bare FFF file.
enum class SaveFormat : int32_t { radiometric_jpeg, fff };

// Writes atomically: the target is either untouched or the complete new file.
void save_image(ThermalImage& image, const std::filesystem::path& path, SaveFormat format,
                const ViewForSave& view, const PreviewPicture& preview);

}  // namespace quarn
