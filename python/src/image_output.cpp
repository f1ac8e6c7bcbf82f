// Rendering an image to RGBA pixels and saving it.
#include <sys/stat.h>

#include <cmath>
#include <utility>

#include "arrays.h"
#include "image_api.h"
#include "names.h"
#include "unit_scope.h"

namespace quarn_python {
namespace {

// The span a render asks for: the stored or current one (nothing), the
// engine's automatic one, or fixed ends in the render's unit.
struct SpanChoice {
  bool automatic = false;
  std::optional<std::pair<double, double>> fixed;
};

SpanChoice span_choice(const py::object& span) {
  SpanChoice choice;
  if (span.is_none()) return choice;
  if (py::isinstance<py::str>(span)) {
    if (span.cast<std::string>() != "auto")
      throw py::value_error("span is 'auto', a (low, high) pair or None");
    choice.automatic = true;
    return choice;
  }
  std::pair<double, double> ends;
  try {
    ends = py::cast<std::pair<double, double>>(span);
  } catch (const py::cast_error&) {
    throw py::type_error("span is 'auto', a (low, high) pair of numbers or None");
  }
  if (!std::isfinite(ends.first) || !std::isfinite(ends.second) || !(ends.first < ends.second))
    throw py::value_error("span must be two finite temperatures, low below high");
  choice.fixed = ends;
  return choice;
}

// True when both paths name one existing file (same device and inode).
bool same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

py::array render(ImageHandle& handle, const std::optional<std::string>& palette, const py::object& span,
                 const std::optional<std::string>& fusion, const std::optional<std::string>& distribution,
                 const Unit& unit) {
  const std::optional<flir_sdk::PalettePreset> preset =
      palette ? std::optional(palette_from_name(*palette)) : std::nullopt;
  const std::optional<flir_sdk::FusionMode> mode =
      fusion ? std::optional(fusion_from_name(*fusion)) : std::nullopt;
  const std::optional<flir_sdk::ColorDistributionMode> spread =
      distribution ? std::optional(distribution_from_name(*distribution)) : std::nullopt;
  const auto in = unit_choice(unit);
  const SpanChoice choice = span_choice(span);
  flir_sdk::RgbaImage picture = handle.run([&](flir_sdk::ThermalImage& image) {
    if (preset) image.set_palette(*preset);
    if (mode) image.set_fusion_mode(*mode);
    if (spread) image.set_color_distribution_mode(*spread);
    if (choice.automatic) {
      image.set_auto_scale(true);
    } else if (choice.fixed) {
      in_unit(image, in, [&] { image.set_scale_range(choice.fixed->first, choice.fixed->second); });
    } else if (handle.span_untouched) {
      image.set_auto_scale(false);  // the span stored in the file, as the camera showed it
    }
    handle.span_untouched = false;
    return image.render_to_picture();
  });
  const py::ssize_t rows = picture.height, cols = picture.width;
  return adopt_as_array(std::move(picture.bytes), {rows, cols, 4});
}

void save(ImageHandle& handle, const std::filesystem::path& path, const std::optional<std::string>& format) {
  const std::string target = path.string();
  const flir_sdk::FileFormat chosen = format_for(format, target);
  handle.run([&](flir_sdk::ThermalImage& image) {
    // Replacing the opened file is safe only when nothing of it is lost.
    if (same_file(handle.path(), target)) {
      if (image.frame_count() > 1)
        throw py::value_error("refusing to write one frame over the recording " + target +
                              " (its other frames would be lost); choose another path");
      if (image.source_format() != chosen)
        throw py::value_error("refusing to replace " + target +
                              " with a file of another format (the rest of its container would be lost)");
    }
    image.save(target, chosen);
  });
}

}  // namespace quarn_python
