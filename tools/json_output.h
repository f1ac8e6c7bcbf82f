#pragma once
// The tool's JSON documents and their text. Documents are built with
// nlohmann-json (members keep the order they were added in); the text is
// laid out for reading: two-space indentation, one member or item per line,
// and arrays of numbers (positions, sizes, points) on one line as [x, y].
#include <nlohmann/json.hpp>
#include <string>

namespace quarn_tool {

using Json = nlohmann::ordered_json;

// Floats are written with the fewest digits that read back to the same
// double, as std::to_chars gives them; a value that is not finite is null.
std::string json_text(const Json& value);

}  // namespace quarn_tool
