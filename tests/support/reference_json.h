// Reading the samples' reference files (reference/NAME.ref.json). They are
// written by Python's json module, which writes NaN for a pixel that has no
// temperature; JSON has no such literal, so it is read as null, and number()
// gives NaN for it.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace quarn::test {

inline nlohmann::json parse_reference_json(std::string text) {
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (in_string) {
      if (text[i] == '\\')
        ++i;
      else if (text[i] == '"')
        in_string = false;
    } else if (text[i] == '"') {
      in_string = true;
    } else if (text.compare(i, 3, "NaN") == 0) {
      text.replace(i, 3, "null");
    }
  }
  return nlohmann::json::parse(text);
}

inline nlohmann::json read_reference_json(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return parse_reference_json(
      std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

// A number of a reference file; NaN where the file has NaN (null).
inline double number(const nlohmann::json& value) {
  return value.is_null() ? NAN : value.get<double>();
}

}  // namespace quarn::test
