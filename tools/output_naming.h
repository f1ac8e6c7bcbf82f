#pragma once
// Where a command that takes many files writes each file's output: one file
// per input in the output folder, named after the input.
#include <filesystem>
#include <string_view>
#include <vector>

#include "batch_inputs.h"

namespace quarn_tool {

// For each input, `folder` / its name with the extension replaced by
// `extension` (".png"). A name that is one of the inputs themselves, or that
// an earlier input already took, gets "-2", "-3", ... before the extension,
// so no input is ever overwritten and no two outputs share a file.
std::vector<std::filesystem::path> output_paths(const std::vector<BatchInput>& inputs,
                                                const std::filesystem::path& folder,
                                                std::string_view extension);

}  // namespace quarn_tool
