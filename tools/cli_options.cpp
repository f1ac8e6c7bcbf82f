/*
 * Turns the argument words into Options or throws UsageError. parse_command_line answers help and
 * version first, sets aside the words after "--", checks joined values, lets the CLI11 table fill
 * the options through callbacks, and last checks leftover words and combinations of options. The
 * callbacks write into objects owned by whoever built the table. Isotherm texts are only collected
 * during the parse and read at the end, because they depend on the unit.
 */
#include "cli_options.h"

#include <algorithm>
#include <array>
#include <memory>

#include "flir_sdk/sdk_values.h"
#include "option_table.h"
#include "option_values.h"

namespace quarn_tool {
namespace {

// The first argument is looked up here before the table is asked for the command, so each name
// needs a subcommand registered in make_table; the array's size changes with the list.
constexpr std::array<const char*, 9> kCommands = {"info",   "temps",   "convert", "render",  "frames",
                                                  "record", "cameras", "live",    "hotspots"};

constexpr const char* kFooter =
    R"(Many files: give several files or folders (-r enters subfolders; the thermal
files of a folder are found by their content, others are skipped with a
note). They are worked on in parallel, results come in input order, a bad
file does not stop the others, and the error output ends with
"N done, M failed". temps, render and convert then need -o FOLDER, which
gets one output per input named after it (NAME.csv or NAME.tif, NAME.png,
NAME.jpg; NAME.json for info), never overwriting an input; hotspots writes
one file for them all. A progress bar shows on a terminal.

Exit status: 0 success, 1 a file could not be processed (or a section of
info, a write of the output failed; with many files: any failed), 2 bad
command line (also: a recording without --frame, a frame the file lacks,
OUT that would overwrite IN, an output extension that does not match the
format, a record whose inputs differ in frame size). frames and record stop
at a damaged frame with exit 1, keeping what they wrote before it. cameras exits 1 when no interface could be
searched; live exits 1 when no camera is found, the connection fails or
is lost (a recording keeps the frames before it).

Run 'quarn-thermal COMMAND --help' for the options of a command.)";

class UsageFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    // Only the top-level app has no parent; the commands keep CLI11's own usage line.
    if (app->get_parent() == nullptr) return "Usage: quarn-thermal COMMAND [OPTIONS] FILE|FOLDER...\n";
    return CLI::Formatter::make_usage(app, std::move(name));
  }
};

// The whole command line's table; the callbacks fill `options` and
// `isotherm_texts`, which must outlive it.
std::unique_ptr<CLI::App> make_table(Options& options, std::vector<std::string>& isotherm_texts) {
  auto app = std::make_unique<CLI::App>("Radiometric thermal images from the command line.", "quarn-thermal");
  app->formatter(std::make_shared<UsageFormatter>());
  app->get_formatter()->column_width(32);
  app->footer(kFooter);
  app->set_help_flag("-h,--help", "this text");
  app->add_flag_callback(
      "-V,--version", [] {}, "version");  // answered before the table is read
  app->require_subcommand(0, 1);
  add_file_commands(*app, options, isotherm_texts);
  add_camera_commands(*app, options);
  // Runs after both groups are added, since it reaches only commands that exist by then. The empty
  // filter selects every registered command; without an argument get_subcommands() would give
  // those parsed.
  for (CLI::App* command : app->get_subcommands({})) {
    command->allow_extras();  // unknown options are reported in the tool's words
    command->set_help_flag("-h,--help", "this text");
    command->footer("");
  }
  return app;
}

bool is_help(const std::string& arg) {
  return arg == "-h" || arg == "--help";
}

// "--name=value" is refused where the option takes no value, or two.
void check_joined_values(const CLI::App& command, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    const size_t eq = word.find('=');
    // Only the long joined form matters here; `-o=x` or a plain `--unit` passes.
    if (!word.starts_with("--") || eq == std::string::npos) continue;
    const std::string name = word.substr(0, eq);
    const CLI::Option* option = command.get_option_no_throw(name);
    // An unknown name is left for check_leftovers to report.
    if (option == nullptr) continue;
    if (name == "--span") throw UsageError("--span needs two values: --span LO HI");
    // CLI11 itself accepts a value joined to a flag, so `--json=1` has to be refused here.
    if (option->get_expected_max() == 0) throw UsageError(name + " takes no value");
  }
}

// A CLI11 parse error in the tool's own words.
UsageError usage_error(const CLI::ParseError& error) {
  const std::string message = error.what();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // "--record: 1 required TEXT missing"
    const std::string name = message.substr(0, message.find(':'));
    if (name == "--span") return UsageError("--span needs two values: --span LO HI");
    return UsageError(name + " needs a value");
  }
  // Other parse errors keep CLI11's text.
  return UsageError(message);
}

// Words the command's table did not take: an unknown option, or a word where
// the command takes no more.
void check_leftovers(const CLI::App& command, const Options& o) {
  for (const std::string& word : command.remaining()) {
    // A lone "-" counts as a word, not as an option. The message names only the part before "=":
    // `--foo=3` is reported as '--foo', and without "=" the whole word is used.
    if (word.size() > 1 && word.starts_with("-"))
      throw UsageError("'" + word.substr(0, word.find('=')) + "' is not an option of " + o.command);
    if (o.command == "cameras") throw UsageError("cameras takes no arguments, got '" + word + "'");
    if (o.command == "live")
      throw UsageError("live takes one camera, got '" + o.camera.camera.value_or("") + "' and '" + word +
                       "'");
    throw UsageError(o.command + " does not take '" + word + "'");
  }
}

void check_complete(Options& o, const std::vector<std::string>& isotherm_texts) {
  // The camera commands have no input files, so they return before the file checks.
  if (o.command == "cameras" || o.command == "live") {
    if (o.camera.every_ms && !o.camera.record) throw UsageError("--every-ms needs --record OUT.seq");
    if (o.camera.record) sequence_output("--record", *o.camera.record);
    return;
  }
  // By now the list also holds the files given after "--".
  if (o.files.empty()) throw UsageError(o.command + " needs an input file");
  if (o.command == "frames" && o.files.size() > 1) throw UsageError("frames takes one input file");
  // info, temps, frames and hotspots pass this point without -o.
  if ((o.command == "convert" || o.command == "render" || o.command == "record") && !o.output)
    throw UsageError(o.command + " needs -o OUT");
  if (o.command == "record") sequence_output("-o", *o.output);
  if (o.render.span && o.render.auto_span) throw UsageError("--span and --auto-span exclude each other");
  // Read only now that the unit is final, so a --unit given after an isotherm still applies to it.
  for (const std::string& text : isotherm_texts) o.isotherms.push_back(parse_isotherm_spec(text, o.unit));
}

}  // namespace

Options parse_command_line(const std::vector<std::string>& args) {
  Options o;
  if (args.empty())
    throw UsageError(
        "missing command (info, temps, convert, render, frames, record, cameras, live or hotspots)");
  // Declared before the table, so it is destroyed after the callbacks that refer to it.
  std::vector<std::string> isotherm_texts;
  const std::unique_ptr<CLI::App> app = make_table(o, isotherm_texts);
  const std::string& first = args[0];
  if (is_help(first) || first == "help") {
    o.command = "help";
    o.help = app->help();
    return o;
  }
  if (first == "-V" || first == "--version") {
    o.command = "version";
    return o;
  }
  // Tested first because get_subcommand throws CLI11's own error for an unknown name.
  if (std::find(kCommands.begin(), kCommands.end(), first) == kCommands.end())
    throw UsageError("unknown command '" + first + "'");
  const CLI::App& command = *app->get_subcommand(first);
  // Words after "--" are files, whatever they look like.
  const bool takes_files = first != "cameras" && first != "live";
  // `temps -r -- -odd.jpg` gives the table `temps -r`, and `-odd.jpg` becomes a file. For cameras
  // and live the mark stays among the words. The search starts after the command's name.
  const auto files_mark = takes_files ? std::find(args.begin() + 1, args.end(), "--") : args.end();
  std::vector<std::string> words(args.begin(), files_mark);
  // Help wins wherever it stands before the mark, even if other words on the line are wrong.
  if (std::any_of(words.begin() + 1, words.end(), is_help)) {
    o.command = "help";
    o.help = command.help("quarn-thermal");
    return o;
  }
  // Must come before check_joined_values, which would refuse `--emulator=run.seq` because the
  // table lists --emulator as a flag.
  if (first == "live") take_emulator_option(words, o.camera);
  check_joined_values(command, words);
  // The default is set before the parse, so that --interfaces can replace it.
  o.camera.interfaces = flir_sdk::COMM_INTERFACE_NETWORK | flir_sdk::COMM_INTERFACE_USB;
  o.command = first;
  // CLI11 reads the arguments from the back.
  std::reverse(words.begin(), words.end());
  // Only CLI11's errors are reworded; other exceptions thrown by an option's callback pass
  // through.
  try {
    app->parse(words);
  } catch (const CLI::ParseError& error) {
    throw usage_error(error);
  }
  check_leftovers(command, o);
  // These files follow the ones the table took; the +1 skips the mark itself.
  if (files_mark != args.end()) o.files.insert(o.files.end(), files_mark + 1, args.end());
  check_complete(o, isotherm_texts);
  return o;
}

// The table needs objects for its callbacks to refer to, though printing the help stores nothing
// in them.
std::string usage_text() {
  Options options;
  std::vector<std::string> isotherm_texts;
  return make_table(options, isotherm_texts)->help();
}

}  // namespace quarn_tool
