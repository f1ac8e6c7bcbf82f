// quarn-thermal render: the coloured picture of an image as an RGBA PNG file.
//
// Without options the picture is what the file stores: its palette, its span
// and the thermal image alone. Options change palette, span (in the chosen
// unit), colour distribution and fusion mode first, and add isotherms after
// those the file keeps. The PNG is written atomically, never over the input,
// to a name ending in .png (or without an extension); with several inputs
// each goes to -o FOLDER as NAME.png.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "atomic_file.h"
#include "commands.h"
#include "file_command.h"
#include "file_identity.h"
#include "flir_sdk/option_names.h"
#include "image_setup.h"
#include "png_encoder.h"

namespace quarn_tool {
namespace {

constexpr int kUsageExit = 2;

// Empty when the fusion mode fits the file, else the reason.
std::string mode_problem(flir_sdk::ThermalImage& image, const RenderChoices& choices) {
  if (!choices.mode || *choices.mode == flir_sdk::FusionMode::THERMAL_ONLY) return {};
  if (image.has_visual_image()) return {};
  return "the file has no visual photo, which --mode " + flir_sdk::render_mode_name(*choices.mode) + " needs";
}

void apply_choices(flir_sdk::ThermalImage& image, const Options& options) {
  const RenderChoices& choices = options.render;
  if (options.palette) image.set_palette(*options.palette);
  if (choices.distribution) image.set_color_distribution_mode(*choices.distribution);
  if (choices.auto_span) image.set_auto_scale(true);
  if (choices.span) image.set_scale_range(choices.span->first, choices.span->second);
  if (choices.mode) image.set_fusion_mode(*choices.mode);
  add_isotherms(image, options.isotherms);
}

// A PNG goes to a name ending in .png, or to one without an extension.
std::string name_problem(const std::string& output) {
  std::string extension = std::filesystem::path(output).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (extension.empty() || extension == ".png") return {};
  return "render writes PNG pictures (.png), not '" + extension + "'" +
         (extension == ".jpg" || extension == ".jpeg" || extension == ".fff"
              ? " (a radiometric image: quarn-thermal convert)"
              : "");
}

FileOutcome render_one(const std::string& input, const std::string& output, OutputWriter& writer,
                       const Options& options) {
  std::vector<uint8_t> png;
  try {
    flir_sdk::ThermalImage image = open_prepared_image(input, options);
    if (const std::string problem = name_problem(output); !problem.empty())
      return FileOutcome::failure(output, problem, kUsageExit);
    if (const std::string problem = mode_problem(image, options.render); !problem.empty())
      return FileOutcome::failure(input, problem, 1);
    apply_choices(image, options);
    png = encode_png(image.render_to_picture());
  } catch (const std::exception& e) {
    return FileOutcome::failure(input, e.what(), 1);
  }
  try {
    writer.write(output, [&](OutputSink& out) {
      out.put(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    });
  } catch (const std::exception& e) {
    return FileOutcome::failure(output, e.what(), 1);
  }
  return {};
}

}  // namespace

int run_render(const Options& options) {
  FileCommand command;
  command.extension = ".png";
  command.process = [&](const std::string& input, const std::optional<std::string>& output,
                        OutputWriter& writer) { return render_one(input, *output, writer, options); };
  return run_file_command(options, command);
}

}  // namespace quarn_tool
