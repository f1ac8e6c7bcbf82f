// quarn-thermal convert: save an image as radiometric JPEG or FFF with the
// chosen palette, unit and parameters.
#include <algorithm>
#include <cctype>

#include "atomic_file.h"
#include "commands.h"
#include "image_setup.h"

namespace quarn_tool {
namespace {

bool ends_with_fff(std::string path) {
  std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
  return path.ends_with(".fff");
}

}  // namespace

int run_convert(const Options& options) {
  const std::string& input = options.files.front();
  const std::string& output = *options.output;
  const flir_sdk::FileFormat format =
      options.format.value_or(ends_with_fff(output) ? flir_sdk::FileFormat::FFF : flir_sdk::FileFormat::JPEG);
  std::optional<flir_sdk::ThermalImage> image;
  try {
    image.emplace(open_prepared_image(input, options));
    if (options.palette) image->set_palette(*options.palette);
  } catch (const std::exception& e) {
    report_failure(input, e.what());
    return 1;
  }
  try {
    write_atomically(output, [&](const std::filesystem::path& temporary) {
      image->save(temporary.string(), format);
      if (!std::filesystem::exists(temporary)) throw std::runtime_error("the engine wrote no file");
    });
  } catch (const std::exception& e) {
    report_failure(output, e.what());
    return 1;
  }
  return 0;
}

}  // namespace quarn_tool
