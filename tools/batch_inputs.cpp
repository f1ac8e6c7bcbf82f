/*
 * Turns the command's arguments into one flat list of inputs. An argument that is a folder is
 * walked, sorted and tested file by file; any other is kept as given. The order of the arguments
 * is kept and sorting applies within one folder, so the result does not depend on the order in
 * which the file system lists entries.
 */
#include "batch_inputs.h"

#include <algorithm>
#include <system_error>

#include "rules/thermal_file.h"

namespace quarn_tool {
namespace fs = std::filesystem;
namespace {

void add_folder(const fs::path& folder, bool recursive, ExpandedInputs& out) {
  std::vector<fs::path> found;
  std::error_code ec;
  const auto options = fs::directory_options::skip_permission_denied;
  if (recursive) {
    fs::recursive_directory_iterator it(folder, options, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      // The type query has its own error code because `ec` ends the walk: an entry whose type
      // cannot be read is left out and the walk goes on.
      std::error_code type_ec;
      if (it->is_regular_file(type_ec)) found.push_back(it->path());
    }
  } else {
    fs::directory_iterator it(folder, options, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code type_ec;
      if (it->is_directory(type_ec))
        out.skipped.push_back(it->path().string() + ": skipped, a folder (-r enters folders)");
      else if (it->is_regular_file(type_ec))
        found.push_back(it->path());
    }
  }
  // An error ends the walk early, but the files found before it are still used.
  if (ec) out.skipped.push_back(folder.string() + ": not fully read: " + ec.message());
  std::sort(found.begin(), found.end());
  // With folder `data`, the file `data/a/x.jpg` gets the name `a/x.jpg`.
  for (const fs::path& path : found) {
    // An unreadable file stays an input: its work fails with the reason.
    if (quarn::rules::test_thermal_file(path) != quarn::rules::ThermalFileTest::other)
      out.inputs.push_back({path, path.lexically_relative(folder)});
    else
      out.skipped.push_back(path.string() + ": skipped, not a thermal image");
  }
}

}  // namespace

ExpandedInputs expand_inputs(const std::vector<std::string>& arguments, bool recursive) {
  ExpandedInputs out;
  for (const std::string& argument : arguments) {
    std::error_code ec;
    if (fs::is_directory(argument, ec)) {
      out.had_folder = true;
      add_folder(argument, recursive, out);
    } else {
      // The argument `in/x.jpg` gets the name `x.jpg`.
      out.inputs.push_back({argument, fs::path(argument).filename()});
    }
  }
  return out;
}

}  // namespace quarn_tool
