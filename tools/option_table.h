#pragma once
// Declaring quarn-thermal's options in CLI11 tables. A value reaches `apply`
// as text, one call per occurrence in command-line order (a later one
// overrides an earlier one); `apply` throws UsageError for a value it cannot
// use, with the message the tool prints.
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "cli_options.h"

namespace quarn_tool {

using ApplyValue = std::function<void(const std::string&)>;

CLI::Option* value_option(CLI::App& command, const std::string& names, const std::string& value_name,
                          const std::string& help, ApplyValue apply);

// An option that takes exactly `count` values at once (--span LO HI).
CLI::Option* values_option(CLI::App& command, const std::string& names, int count,
                           const std::string& value_name, const std::string& help,
                           std::function<void(const std::vector<std::string>&)> apply);

CLI::Option* flag_option(CLI::App& command, const std::string& names, const std::string& help,
                         std::function<void()> set);

// The option tables of the subcommands, filling `options` as they are read.
// Isotherm specs are kept as text until the unit is known.
void add_file_commands(CLI::App& app, Options& options, std::vector<std::string>& isotherm_texts);
void add_camera_commands(CLI::App& app, Options& options);

}  // namespace quarn_tool
