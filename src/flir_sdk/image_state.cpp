/*
 * Collects an image's sections one after another into a plain struct, so that one unreadable
 * section does not cost the rest. Most reads go through read_section, which turns an exception
 * into a line in the failures list and an empty result. Values that merely stand for "none" are
 * then filtered out, and a recording's facts are merged in.
 */
#include "flir_sdk/image_state.h"

#include <exception>
#include <tuple>
#include <type_traits>

#include "flir_sdk/thermal_image.h"

namespace flir_sdk {
namespace {

// Runs `read`; a failure is recorded as "SECTION: reason" and gives nothing.
template <typename Read>
auto read_section(const char* section, std::vector<std::string>& failures, Read&& read)
    -> std::optional<std::decay_t<decltype(read())>> {
  // The value is wrapped in an optional even when read() itself returns one, which is why some
  // callers need flatten.
  try {
    return read();
  } catch (const std::exception& e) {
    failures.push_back(std::string(section) + ": " + e.what());
    return std::nullopt;
  }
}

// An optional section: nothing when absent or when reading failed.
template <typename T>
std::optional<T> flatten(std::optional<std::optional<T>> read) {
  // An empty outer optional means the read failed, an empty inner one that the section is absent.
  // Both end up empty, but only the first has left a line in failures.
  return read ? std::move(*read) : std::nullopt;
}

}  // namespace

ImageState read_image_state(const std::string& file, ThermalImage& image, const RecordingFacts* recording) {
  ImageState state;
  std::vector<std::string>& failures = state.failures;
  state.file = file;
  if (recording) state.recording = *recording;
  // Both dimensions are assigned together, so a failed read leaves both at 0.
  if (const auto size = read_section("size", failures, [&] {
        return std::pair{image.width(), image.height()};
      }))
    std::tie(state.width, state.height) = *size;
  // The unit only shapes the sections below, which fail on their own when
  // the engine cannot answer.
  try {
    state.unit = temperature_unit_from_code(image.get_temperature_unit());
  } catch (const std::exception&) {
  }
  state.date_taken = flatten(read_section("date_taken", failures, [&] { return image.get_date_taken(); }));
  state.camera = flatten(read_section("camera", failures, [&] { return image.get_camera_info(); }));
  state.parameters = read_section("parameters", failures, [&] { return image.get_thermal_parameters(); });
  state.statistics = read_section("statistics", failures, [&] { return image.get_statistics(); });
  const auto palette = read_section("palette", failures, [&] { return image.get_palette_name(); });
  // The name "unknown" counts as no palette, not as a failure.
  if (palette && *palette != "unknown") state.palette = *palette;
  const auto span = read_section("span", failures, [&] { return image.get_scale_range(); });
  // Only a span with both ends exactly zero counts as not stored: 0.0 to 35.0 is kept.
  if (span && !(span->first == 0.0 && span->second == 0.0)) state.span = *span;
  state.text_annotations = image.get_text_annotations();
  state.meterlink = image.get_meterlink_data();
  state.gps = flatten(read_section("gps", failures, [&] { return image.get_gps_info(); }));
  if (auto m = read_section("measurements", failures, [&] { return image.get_measurements(); }))
    state.measurements = std::move(*m);
  if (auto i = read_section("isotherms", failures, [&] { return image.get_isotherms(); }))
    state.isotherms = std::move(*i);
  if (auto w = read_section("warnings", failures, [&] { return image.warnings(); }))
    state.warnings = std::move(*w);
  // Must follow the assignment of the image's own warnings, which replaces the whole vector.
  if (recording)
    state.warnings.insert(state.warnings.end(), recording->warnings.begin(), recording->warnings.end());
  return state;
}

}  // namespace flir_sdk
