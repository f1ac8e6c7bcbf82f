#pragma once
// The inputs of a command that takes many files: named files as they are,
// folders opened into the thermal files they hold.
#include <filesystem>
#include <string>
#include <vector>

namespace quarn_tool {

struct BatchInput {
  std::filesystem::path path;
  // The name its output takes after: the file name of a named file, the path
  // below the folder for a file found in a named folder.
  std::filesystem::path name;
};

struct ExpandedInputs {
  std::vector<BatchInput> inputs;
  // "PATH: reason" for each file or folder passed over (not thermal, a
  // folder without -r, unreadable); these are notes, not failures.
  std::vector<std::string> skipped;
  // Whether a folder was among the arguments.
  bool had_folder = false;
};

// Named files are kept even when missing or not thermal (their failure is
// reported when they are processed); files of a folder are kept only when
// their content is thermal or cannot be read (rules/thermal_file.h), in name order, and the
// subfolders are entered only with `recursive`. Symbolic links to folders
// are not followed inside a folder, so a link loop cannot trap the walk.
ExpandedInputs expand_inputs(const std::vector<std::string>& arguments, bool recursive);

}  // namespace quarn_tool
