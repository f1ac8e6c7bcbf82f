// quarn-thermal info: one JSON object per file, an array for several files.
#include <cstdio>

#include "commands.h"
#include "image_setup.h"
#include "info_json.h"
#include "standard_output.h"

namespace quarn_tool {
namespace {

std::string indented(const std::string& text) {
  std::string out = "  ";
  for (const char c : text) {
    out += c;
    if (c == '\n') out += "  ";
  }
  return out;
}

}  // namespace

int run_info(const Options& options) {
  int exit_code = 0;
  std::vector<std::string> objects;
  for (const std::string& file : options.files) {
    try {
      flir_sdk::ThermalImage image = open_prepared_image(file, options);
      JsonWriter json;
      std::vector<std::string> failures;
      write_image_info(json, file, image, failures);
      objects.push_back(json.text());
      for (const std::string& failure : failures) report_failure(file, failure);
      if (!failures.empty()) exit_code = 1;
    } catch (const std::exception& e) {
      report_failure(file, e.what());
      exit_code = 1;
    }
  }
  std::string text;
  if (options.files.size() == 1) {
    if (!objects.empty()) text = objects.front() + '\n';
  } else {
    text = "[";
    for (size_t i = 0; i < objects.size(); ++i) text += (i ? ",\n" : "\n") + indented(objects[i]);
    text += objects.empty() ? "]\n" : "\n]\n";
  }
  try {
    StandardOutput().put(text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarn-thermal: %s\n", one_line(e.what()).c_str());
    return 1;
  }
  return exit_code;
}

}  // namespace quarn_tool
