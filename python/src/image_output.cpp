// Rendering an image to RGBA pixels and saving it.
#include <sys/stat.h>

#include <cmath>
#include <utility>
#include <vector>

#include "arrays.h"
#include "image_api.h"
#include "names.h"
#include "outputs/temperature_tiff.h"
#include "rules/atomic_write.h"
#include "unit_scope.h"

namespace quarn_python {
namespace {

// What a render asks to change, read from its Python arguments.
struct RenderChoice {
  std::optional<flir_sdk::PalettePreset> palette;
  std::optional<flir_sdk::FusionMode> fusion;
  std::optional<flir_sdk::ColorDistributionMode> distribution;
  // Two layers of choice: an empty optional leaves the span alone, while a held value may itself
  // ask for the automatic span.
  std::optional<RenderLook::Span> span;  // nothing keeps the current span
  // Means something only when span is fixed; it stays (0, 0) for "auto".
  std::pair<double, double> ends{0.0, 0.0};
  std::optional<flir_sdk::TemperatureUnit> unit;  // of `ends`; nothing: the image's

  // The unit is left out because it only qualifies `ends`: render(unit="F") without a span changes
  // nothing.
  bool changes_anything() const { return palette || fusion || distribution || span; }

  // Works on a copy of the current look and overwrites just what the caller named, so settings
  // from earlier renders carry over.
  RenderLook applied_to(RenderLook look, flir_sdk::TemperatureUnit image_unit) const {
    if (palette) look.palette = palette;
    if (fusion) look.fusion = fusion;
    if (distribution) look.distribution = distribution;
    if (span) {
      look.span = *span;
      look.ends = ends;
      // The unit is stored beside the ends, so they keep their meaning when the image's unit
      // changes later: (20, 40) given while the image is in Celsius stays recorded as Celsius
      // after a switch to Fahrenheit.
      look.ends_unit = unit.value_or(image_unit);
    }
    return look;
  }
};

// Reads Python objects, so it needs the GIL and must run before ImageHandle::run. An unknown unit
// name is refused here even when no span is given.
RenderChoice render_choice(const std::optional<std::string>& palette, const py::object& span,
                           const std::optional<std::string>& fusion,
                           const std::optional<std::string>& distribution, const Unit& unit) {
  RenderChoice choice;
  if (palette) choice.palette = palette_from_name(*palette);
  if (fusion) choice.fusion = fusion_from_name(*fusion);
  if (distribution) choice.distribution = distribution_from_name(*distribution);
  choice.unit = unit_choice(unit);
  if (span.is_none()) return choice;
  if (py::isinstance<py::str>(span)) {
    if (span.cast<std::string>() != "auto")
      throw py::value_error("span is 'auto', a (low, high) pair or None");
    choice.span = RenderLook::Span::automatic;
    return choice;
  }
  // Accepts a two-element sequence of numbers, so [20, 40] works as well as (20.0, 40.0). Three
  // elements or a non-number fail the cast and become a TypeError, while bad values below give a
  // ValueError.
  try {
    choice.ends = py::cast<std::pair<double, double>>(span);
  } catch (const py::cast_error&) {
    throw py::type_error("span is 'auto', a (low, high) pair of numbers or None");
  }
  const auto [low, high] = choice.ends;
  // Equal ends are refused too: (30, 30) fails low < high just as (40, 20) does.
  if (!std::isfinite(low) || !std::isfinite(high) || !(low < high))
    throw py::value_error("span must be two finite temperatures, low below high");
  choice.span = RenderLook::Span::fixed;
  return choice;
}

// True when both paths name one existing file (same device and inode).
bool same_file(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  // stat follows symbolic links, so a link to the image counts as the image, and so does a hard
  // link. If either path cannot be examined the answer is false, which is the usual case for a
  // target that does not exist yet.
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

py::array render(ImageHandle& handle, const std::optional<std::string>& palette, const py::object& span,
                 const std::optional<std::string>& fusion, const std::optional<std::string>& distribution,
                 const Unit& unit) {
  // Parsed before the image is locked, so a bad argument raises with the look and the engine
  // untouched.
  const RenderChoice choice = render_choice(palette, span, fusion, distribution, unit);
  flir_sdk::RgbaImage picture = handle.run([&](flir_sdk::ThermalImage& image) {
    // The look goes to the engine only when it changed or the engine lost
    // it, so the engine keeps its render caches.
    if (choice.changes_anything() || !handle.look_applied()) {
      const RenderLook wanted = choice.applied_to(
          handle.look(), flir_sdk::temperature_unit_from_code(image.get_temperature_unit()));
      handle.look_applied() = false;  // a failure half-way leaves it to be set again
      wanted.apply_to(image);
      // Stored only after apply_to succeeded. If it throws, the previous look stays on record and
      // the cleared flag makes the next render apply that one again. For a frame the look belongs
      // to the sequence, so a palette chosen on one frame also holds for the others.
      handle.look() = wanted;
      handle.look_applied() = true;
    }
    return image.render_to_picture();
  });
  // The shape is the picture's and not the thermal image's, since a fusion mode may give a larger
  // picture.
  const py::ssize_t rows = picture.height, cols = picture.width;
  return adopt_as_array(std::move(picture.bytes), {rows, cols, 4});
}

void save(ImageHandle& handle, const std::filesystem::path& path, const std::optional<std::string>& format) {
  const std::string target = path.string();
  const flir_sdk::FileFormat chosen = format_for(format, target);
  handle.run([&](flir_sdk::ThermalImage& image) {
    // Replacing the opened file is safe only when nothing of it is lost.
    if (same_file(handle.path(), target)) {
      // A py::value_error may be thrown here without the GIL: it is a plain C++ exception, turned
      // into a Python one only after run has unwound and taken the GIL back.
      if (handle.frame_index())
        throw py::value_error("refusing to write a frame over its recording " + target +
                              "; choose another path");
      // Reached by a recording opened as a still, which has no frame index.
      if (image.is_recording())
        throw py::value_error("refusing to write one frame over the recording " + target +
                              " (its other frames would be lost); choose another path");
      if (image.source_format() != chosen)
        throw py::value_error("refusing to replace " + target +
                              " with a file of another format (the rest of its container would be lost)");
    }
    image.save(target, chosen);
  });
}

void save_temperatures(ImageHandle& handle, const std::filesystem::path& path, const Unit& unit) {
  const auto in = unit_choice(unit);
  const std::string target = path.string();
  handle.run([&](flir_sdk::ThermalImage& image) {
    // Unlike save(), this has no case where the source may be replaced, because a temperature TIFF
    // is never the opened image's own format.
    if (same_file(handle.path(), target))
      throw py::value_error("refusing to write the temperatures over the image " + target +
                            "; choose another path");
    // The whole TIFF is built in memory before the write starts, so a failure while reading or
    // encoding leaves the target alone.
    const std::vector<uint8_t> bytes = in_unit(image, in, [&] { return outputs::temperature_tiff(image); });
    quarn::rules::write_file_atomically(target, bytes);
  });
}

}  // namespace quarn_python
