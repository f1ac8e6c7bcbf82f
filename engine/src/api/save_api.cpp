// Saving through the C interface: radiometric JPEG or FFF, with a preview
// rendered from the current view or the caller's overlay picture.
#include <filesystem>
#include <utility>
#include <vector>

#include "api/api_guard.h"
#include "api/file_codes.h"
#include "api/image_buffer_object.h"
#include "api/thermal_image_object.h"
#include "image/view_renderer.h"
#include "render/view_palette.h"
#include "save/image_saver.h"
#include "save/palette_record_writer.h"

using quarn::EngineError;
using quarn::guarded_void;
using quarn::require;

namespace {

// The cast to char8_t makes std::filesystem read the bytes as UTF-8 on every platform, instead of
// the system's narrow encoding.
std::filesystem::path path_from(const ACS_NativeChar* path) {
  if (path == nullptr || *path == '\0')
    throw EngineError(quarn::ErrorCode::invalid_argument, "path is empty");
  return std::filesystem::path(reinterpret_cast<const char8_t*>(path));
}

// The span in raw counts when the user fixed one, so the saved file opens
// with the scale it was saved with.
std::optional<quarn::DisplayScale> fixed_scale(const ACS_ThermalImage_& image) {
  const auto& fixed = image.view.scale.fixed;
  if (image.view.scale.automatic || !fixed) return std::nullopt;
  const auto& data = image.data;
  auto to_raw = [&](double value) {
    // The limits keep the unit they were fixed in, which may differ from the image's current one,
    // so they go through kelvin: 68 fixed in Fahrenheit becomes 20 for an image now in Celsius.
    double current = quarn::kelvin_to_unit(quarn::unit_to_kelvin(value, fixed->unit), data.unit());
    return data.temperature_to_raw(current);
  };
  double low = to_raw(fixed->low), high = to_raw(fixed->high);
  // The negated comparison also refuses NaN, and the bounds keep the casts below within 16 bits.
  // An unusable span is left out and does not make the save fail.
  if (!(low < high) || low < 0.0 || high > 65535.0) return std::nullopt;
  // Stored as middle and width, each rounded by adding 0.5: 10000.4 to 14000.8 gives 12001 and
  // 4000.
  return quarn::DisplayScale{static_cast<uint16_t>((low + high) / 2.0 + 0.5),
                             static_cast<uint16_t>(high - low + 0.5)};
}

quarn::ViewForSave view_for_save(ACS_ThermalImage_& image) {
  quarn::ViewForSave view;
  view.scale = fixed_scale(image);
  // Without a chosen preset no palette record is encoded, and the field stays as constructed.
  if (image.view.palette_preset)
    view.palette_record = quarn::encode_palette_record(quarn::render::current_palette(image.data, image.view),
                                                       image.data.palette_record());
  return view;
}

void save(ACS_ThermalImage* handle, const ACS_NativeChar* path, const ACS_ImageBuffer* overlay,
          int32_t format) {
  auto& image = require(handle, "image");
  auto target = path_from(path);
  quarn::PreviewPicture preview;
  // The preview only refers to its pixels. These two buffers own them and are declared outside the
  // branches, so that they last until save_image returns.
  quarn::render::RgbaImage rendered;
  std::vector<uint8_t> converted;
  if (overlay != nullptr) {
    if (overlay->bytes_per_pixel != 4 || (overlay->color_space != quarn::render::ColorSpace::rgba &&
                                          overlay->color_space != quarn::render::ColorSpace::bgra))
      throw EngineError(quarn::ErrorCode::invalid_argument, "overlay picture must be RGBA or BGRA");
    // Ensures that every row lies within the data: 640 x 480 with a stride of 2560 needs 1228800
    // bytes.
    if (overlay->width <= 0 || overlay->height <= 0 || overlay->stride < 4 * overlay->width ||
        overlay->data.size() < static_cast<size_t>(overlay->stride) * static_cast<size_t>(overlay->height))
      throw EngineError(quarn::ErrorCode::invalid_argument, "overlay picture has an invalid size");
    preview.rgba = overlay->data;
    if (overlay->color_space == quarn::render::ColorSpace::bgra) {
      // Red and blue are swapped in a copy, because the caller's overlay is const.
      converted = overlay->data;
      for (size_t i = 0; i + 3 < converted.size(); i += 4) std::swap(converted[i], converted[i + 2]);
      preview.rgba = converted;
    }
    preview.width = overlay->width;
    preview.height = overlay->height;
    preview.stride = overlay->stride;
  } else if (format == ACS_FILE_FORMAT_JPEG) {
    // Only a JPEG gets a rendered preview; FFF without an overlay is saved with an empty one.
    quarn::render::render_view(image.data, image.view, image.isotherms, rendered);
    preview.rgba =
        std::span(reinterpret_cast<const uint8_t*>(rendered.pixels.data()), rendered.pixels.size() * 4);
    preview.width = rendered.width;
    preview.height = rendered.height;
    // Rendered rows follow each other without padding.
    preview.stride = rendered.width * 4;
  }
  quarn::save_image(image, target, quarn::save_format_from_code(format), view_for_save(image), preview);
}

}  // namespace

extern "C" {

ACS_API void ACS_ThermalImage_saveAs(ACS_ThermalImage* image, const ACS_NativeChar* path, int32_t format) {
  guarded_void([&] { save(image, path, nullptr, format); });
}

ACS_API void ACS_ThermalImage_saveAsWithOverlay(ACS_ThermalImage* image, const ACS_NativeChar* path,
                                                const ACS_ImageBuffer* overlay, int32_t format) {
  guarded_void([&] {
    // save() takes NULL to mean that no overlay was given, so without this test a missing overlay
    // would silently be replaced by the rendered view.
    if (overlay == nullptr) throw EngineError(quarn::ErrorCode::invalid_argument, "overlay picture is NULL");
    save(image, path, overlay, format);
  });
}

}  // extern "C"
