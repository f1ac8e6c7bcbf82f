#pragma once
// The subcommands of quarn-thermal. Each returns the process exit code and
// reports a failing file on the error output as "quarn-thermal: FILE: reason".
#include "cli_options.h"

namespace quarn_tool {

int run_info(const Options& options);
int run_temps(const Options& options);
int run_convert(const Options& options);
int run_render(const Options& options);
int run_frames(const Options& options);
int run_record(const Options& options);
int run_cameras(const Options& options);
int run_live(const Options& options);
int run_hotspots(const Options& options);

void report_failure(const std::string& file, const std::string& reason);
// The line report_failure writes, with its newline.
std::string failure_line(const std::string& file, const std::string& reason);

}  // namespace quarn_tool
