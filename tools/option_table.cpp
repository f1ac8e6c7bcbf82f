/*
 * Wraps CLI11 so that each option hands its text to a callback. The values of a repeated option
 * are all kept and passed on in order, and a callback reports bad input by throwing, since the
 * wrappers themselves always return true.
 */
#include "option_table.h"
#include "cli_options.h"

namespace quarn_tool {

CLI::Option* value_option(CLI::App& command, const std::string& names, const std::string& value_name,
                          const std::string& help, ApplyValue apply) {
  CLI::Option* option = command.add_option(
      names,
      [apply](const CLI::results_t& values) {
        for (const std::string& value : values) apply(value);
        return true;
      },
      help);
  // One value per occurrence, with repeats kept: giving an option A and later B calls apply with
  // A, then with B.
  option->type_name(value_name)->expected(1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  return option;
}

CLI::Option* values_option(CLI::App& command, const std::string& names, int count,
                           const std::string& value_name, const std::string& help,
                           std::function<void(const std::vector<std::string>&)> apply) {
  CLI::Option* option = command.add_option(
      names,
      [apply, count](const CLI::results_t& values) {
        // With count 2 and four values, the groups start at 0 and 2. The count is also the step,
        // so it must be at least 1.
        for (size_t at = 0; at + static_cast<size_t>(count) <= values.size();
             at += static_cast<size_t>(count))
          apply(std::vector<std::string>(values.begin() + static_cast<std::ptrdiff_t>(at),
                                         values.begin() + static_cast<std::ptrdiff_t>(at) + count));
        return true;
      },
      help);
  // One item is made of count texts, and each occurrence takes one such item.
  option->type_name(value_name)
      ->type_size(count)
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  return option;
}

CLI::Option* flag_option(CLI::App& command, const std::string& names, const std::string& help,
                         std::function<void()> set) {
  return command.add_flag_callback(names, std::move(set), help);
}

}  // namespace quarn_tool
