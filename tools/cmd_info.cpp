// quarn-thermal info: one JSON object per file, an array for several files.
#include <iostream>
#include <sstream>

#include "commands.h"
#include "image_setup.h"
#include "info_json.h"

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
      write_image_info(json, file, image);
      objects.push_back(json.text());
    } catch (const std::exception& e) {
      report_failure(file, e.what());
      exit_code = 1;
    }
  }
  if (options.files.size() == 1) {
    if (!objects.empty()) std::cout << objects.front() << '\n';
    return exit_code;
  }
  std::cout << "[";
  for (size_t i = 0; i < objects.size(); ++i) std::cout << (i ? ",\n" : "\n") << indented(objects[i]);
  std::cout << (objects.empty() ? "]" : "\n]") << '\n';
  return exit_code;
}

}  // namespace quarn_tool
