// quarn-thermal: command-line access to radiometric images through the same
// access layer and engine as the viewer.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "cli_options.h"
#include "commands.h"
#include "flir_sdk/errors.h"
#include "flir_sdk/sdk_loader.h"
#include "image_setup.h"
#include "standard_output.h"

#ifndef QUARN_VERSION
#define QUARN_VERSION "0.1.0"
#endif

namespace quarn_tool {

namespace {

int run(const Options& options) {
  if (options.command == "help") {
    // Through the checked writer: the text is longer than one pipe buffer, so
    // a failed write must be caught where it happens.
    try {
      StandardOutput().put(options.help);
    } catch (const std::exception& e) {
      std::cerr << "quarn-thermal: " << e.what() << '\n';
      return 1;
    }
    return 0;
  }
  if (options.command == "version") {
    std::cout << "quarn-thermal " << QUARN_VERSION << '\n';
    return 0;
  }
  try {
    flir_sdk::initialize_sdk();
  } catch (const std::exception& e) {
    std::cerr << "quarn-thermal: " << one_line(e.what()) << '\n';
    return 1;
  }
  if (options.command == "info") return run_info(options);
  if (options.command == "temps") return run_temps(options);
  if (options.command == "render") return run_render(options);
  if (options.command == "frames") return run_frames(options);
  if (options.command == "record") return run_record(options);
  if (options.command == "cameras") return run_cameras(options);
  if (options.command == "live") return run_live(options);
  if (options.command == "hotspots") return run_hotspots(options);
  return run_convert(options);
}

}  // namespace
}  // namespace quarn_tool

int main(int argc, char** argv) {
  using namespace quarn_tool;
  install_cleanup_handlers();
  // Batch work frees and allocates the same few large buffers for every
  // file: keep them in the process instead of handing them back to the
  // system and faulting their pages in again for the next file.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
  Options options;
  try {
    options = parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "quarn-thermal: " << e.what() << "\nTry 'quarn-thermal --help'.\n";
    return 2;
  }
  const int code = run(options);
  // Output that never arrived is a failure whatever the command did.
  if (!finish_standard_output()) return code == 0 ? 1 : code;
  return code;
}
