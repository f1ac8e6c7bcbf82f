/*
 * Runs one command over its inputs, either a single file handled directly or a batch spread over
 * several jobs. A batch first checks where its output may go, expands the folders given and then
 * calls the command's process for the inputs. Each outcome waits in a slot with its input's index
 * and is reported on delivery or, when outputs go to a folder, after the flush that puts them in
 * place. Reporting feeds the progress bar, the JSON array, the collect hook and the counts behind
 * the summary and exit code.
 */
#include "file_command.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "atomic_file.h"
#include "batch_inputs.h"
#include "commands.h"
#include "file_identity.h"
#include "format_core/stale_temporaries.h"
#include "image_setup.h"
#include "interrupt_gate.h"
#include "ordered_runner.h"
#include "output_naming.h"
#include "progress_bar.h"
#include "standard_output.h"

namespace quarn_tool {
namespace fs = std::filesystem;
namespace {

constexpr int kUsageExit = 2;

std::string indented(const std::string& text) {
  std::string out = "  ";
  for (const char c : text) {
    out += c;
    // Indenting after raw line breaks cannot change a JSON value, because a JSON string holds its
    // line breaks escaped and the raw ones stand between tokens.
    if (c == '\n') out += "  ";
  }
  return out;
}

bool names_folder(const std::string& path) {
  std::error_code ec;
  // A trailing slash counts as a folder even when nothing exists there yet; the error_code makes a
  // missing path answer false instead of throwing.
  return path.ends_with('/') || fs::is_directory(path, ec);
}

// A name ending like an output file, which -o of several inputs would
// otherwise create as a folder.
bool looks_like_output_file(const std::string& path, const std::string& extension) {
  if (path.ends_with('/')) return false;
  std::string own = fs::path(path).extension().string();
  // Only the path's own extension is lowered, so OUT.CSV matches .csv, while the command's
  // extension has to be lower case already. A name such as survey.v2 is not on the list and may
  // become a folder.
  std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* known : {".png", ".csv", ".json", ".jpg", ".jpeg", ".fff", ".tif", ".tiff"})
    if (own == known) return true;
  return !own.empty() && own == extension;
}

void report_all(const FileOutcome& outcome) {
  for (const auto& failure : outcome.failures) report_failure(failure.file, failure.reason);
}

bool put_standard_output(const std::string& text) {
  try {
    StandardOutput().put(text);
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quarn-thermal: %s\n", one_line(e.what()).c_str());
    return false;
  }
}

int run_one(const Options& options, const FileCommand& command) {
  const std::string& input = options.files.front();
  std::optional<std::string> output = options.output;
  if (output && names_folder(*output)) {
    const std::vector<BatchInput> inputs{{input, fs::path(input).filename()}};
    output = output_paths(inputs, *output, command.extension).front().string();
  }
  if (output && !command.checks_own_input) {
    if (const auto refusal = InputFiles({input}).overwrite_refusal(*output)) {
      report_failure(*output, *refusal);
      return kUsageExit;
    }
  }
  ImmediateOutputs writer;
  const FileOutcome outcome = command.process(input, output, writer);
  report_all(outcome);
  if (!outcome.text.empty()) {
    if (!put_standard_output(command.json_to_standard_output ? outcome.text + '\n' : outcome.text)) return 1;
  }
  return outcome.exit_code;
}

// Standard output in whole lines: a line is held back until its end has
// come, so the progress bar on a shared terminal never lands inside one.
class LineOutput {
 public:
  // Text that is only held counts as a success, since nothing has been written yet. A lone "[" is
  // kept; the next line break sends it out, and what follows that break is held in turn.
  bool put(const std::string& text) {
    held_ += text;
    const size_t end = held_.rfind('\n');
    if (end == std::string::npos) return true;
    const bool ok = put_standard_output(held_.substr(0, end + 1));
    held_.erase(0, end + 1);
    return ok;
  }
  bool finish() { return held_.empty() || put_standard_output(std::exchange(held_, {})); }

 private:
  std::string held_;
};

std::string summary(size_t done, size_t failed, size_t skipped, bool interrupted) {
  std::string text = std::to_string(done) + " done, " + std::to_string(failed) + " failed";
  if (skipped) text += ", " + std::to_string(skipped) + " skipped";
  if (interrupted) text += " (interrupted)";
  return text + '\n';
}

std::string report_lines(const FileOutcome& outcome) {
  std::string lines;
  for (const auto& failure : outcome.failures) lines += failure_line(failure.file, failure.reason);
  return lines;
}

}  // namespace

FileOutcome FileOutcome::failure(const std::string& file, const std::string& reason, int exit_code) {
  FileOutcome outcome;
  outcome.exit_code = exit_code;
  outcome.failures.push_back({file, reason});
  return outcome;
}

FileOutcome text_result(const std::string& input, const std::optional<std::string>& output,
                        OutputWriter& writer, const std::function<std::string(FileOutcome&)>& read,
                        const char* file_ending) {
  FileOutcome outcome;
  try {
    // read gets the outcome as well as returning the text, so it can record failures or an exit
    // code and still deliver its text. If it throws, a new outcome replaces all of that.
    outcome.text = read(outcome);
  } catch (const UsageError& e) {
    return FileOutcome::failure(input, e.what(), 2);  // such as a frame the file lacks
  } catch (const std::exception& e) {
    return FileOutcome::failure(input, e.what(), 1);
  }
  if (output) {
    try {
      writer.write(*output, [&](OutputSink& out) {
        out.put(outcome.text);
        out.put(file_ending);
      });
      // Text left in the outcome is what run_one prints, so text already handed to the output is
      // dropped.
      outcome.text.clear();
    } catch (const std::exception& e) {
      outcome.failures.push_back({*output, e.what()});
      outcome.exit_code = 1;
    }
  }
  return outcome;
}

bool is_batch(const Options& options) {
  return options.files.size() > 1 || (options.files.size() == 1 && fs::is_directory(options.files.front()));
}

int run_file_command(const Options& options, const FileCommand& command) {
  // A command with collect takes the batch path even for one file, as only that path calls
  // collect. Its -o is then not treated as a folder, so to_folder is false.
  if (!is_batch(options) && !command.collect) return run_one(options, command);

  const bool to_folder = options.output.has_value() && !command.collect;
  if (!to_folder && !command.json_to_standard_output && !command.collect) {
    std::cerr << "quarn-thermal: " << options.command
              << " of several files needs -o FOLDER (one output per input)\nTry 'quarn-thermal --help'.\n";
    return kUsageExit;
  }
  if (to_folder) {
    std::error_code ec;
    // Refused only while nothing exists at that path: an existing folder named run.csv is
    // accepted.
    if (!fs::exists(*options.output, ec) && looks_like_output_file(*options.output, command.extension)) {
      std::cerr << "quarn-thermal: " << options.command
                << " of several files needs -o FOLDER (one output per input), not the file name '"
                << *options.output << "'\nTry 'quarn-thermal --help'.\n";
      return kUsageExit;
    }
    if (fs::exists(*options.output, ec) && !fs::is_directory(*options.output, ec)) {
      std::cerr << "quarn-thermal: " << *options.output
                << ": not a folder; with several inputs -o names the folder of the outputs\n";
      return kUsageExit;
    }
    fs::create_directories(*options.output, ec);
    if (ec) {
      report_failure(*options.output, "cannot create the output folder: " + ec.message());
      return 1;
    }
  }

  const ExpandedInputs expanded = expand_inputs(options.files, options.recursive);
  for (const std::string& note : expanded.skipped) std::cerr << "quarn-thermal: " << one_line(note) << '\n';
  const std::vector<BatchInput>& inputs = expanded.inputs;
  std::vector<fs::path> outputs;
  if (to_folder) {
    outputs = output_paths(inputs, *options.output, command.extension);
    for (const fs::path& output : outputs) {
      std::error_code ec;
      fs::create_directories(output.parent_path(), ec);
    }
  }

  std::vector<std::string> input_paths;
  for (const BatchInput& input : inputs) input_paths.push_back(input.path.string());
  // Built from all inputs, so an output is checked against every one of them, not just the one it
  // is made from.
  const InputFiles input_files(input_paths);

  // One look for stale temporaries of this run's outputs, not one per output.
  std::set<fs::path> output_folders;
  std::set<std::string> output_names;
  for (const fs::path& output : outputs) {
    output_folders.insert(output.parent_path());
    output_names.insert(output.filename().string());
  }
  for (const fs::path& folder : output_folders)
    quarn::remove_stale_temporaries(
        folder, [&](std::string_view name) { return output_names.contains(std::string(name)); });
  OutputBatch batch;
  const size_t held_limit = OutputBatch::recommended_hold();
  ImmediateOutputs immediate;
  OutputWriter& writer = to_folder ? static_cast<OutputWriter&>(batch) : immediate;

  // One slot per input, sized before the jobs start: a call of work writes only to its own slot,
  // and the vector never grows while they run.
  std::vector<FileOutcome> outcomes(inputs.size());
  size_t done = 0, failed = 0;
  bool output_failed = false;
  bool wrote_object = false;
  const bool json_array = !to_folder && command.json_to_standard_output;
  LineOutput standard_output;
  if (json_array) output_failed = !standard_output.put("[");
  bool interrupted = false;
  {
    InterruptGate gate;
    ProgressBar progress(inputs.size(), error_output_is_terminal());
    const auto work = [&](size_t i) {
      std::optional<std::string> output;
      if (to_folder) output = outputs[i].string();
      if (output && !command.checks_own_input) {
        if (const auto refusal = input_files.overwrite_refusal(*output)) {
          outcomes[i] = FileOutcome::failure(*output, *refusal, kUsageExit);
          return;
        }
      }
      try {
        outcomes[i] = command.process(inputs[i].path.string(), output, writer);
      } catch (const std::exception& e) {
        outcomes[i].exit_code = 1;
        outcomes[i].failures.push_back({inputs[i].path.string(), e.what()});
      }
    };
    // Outputs written but not yet in place fail late: an input is reported
    // once its output is flushed and renamed.
    std::vector<size_t> waiting;
    std::map<fs::path, std::string> late_failures;
    auto last_flush = std::chrono::steady_clock::now();
    const auto report = [&](size_t i) {
      FileOutcome outcome = std::move(outcomes[i]);
      // Moving the outcome out and resetting the slot lets its text go as the run proceeds,
      // instead of keeping all texts until the end.
      outcomes[i] = FileOutcome();
      if (to_folder) {
        // A late failure has to be added before the exit code is looked at below, or the input
        // would be counted as done.
        if (const auto late = late_failures.find(outputs[i]); late != late_failures.end()) {
          outcome.failures.push_back({outputs[i].string(), late->second});
          outcome.exit_code = 1;
          late_failures.erase(late);
        }
      }
      if (const std::string lines = report_lines(outcome); !lines.empty()) progress.message(lines);
      if (command.collect && outcome.exit_code == 0) command.collect(outcome);
      if (json_array && !outcome.text.empty() && !output_failed) {
        progress.hide();
        // The separator goes before an object, because an input may fail and give no text, and
        // which object is the last is not known yet. Two outcomes with the text {} give "[", then
        // {} and a comma on the second line, {} on the third and "]" on the fourth.
        output_failed = !standard_output.put((wrote_object ? ",\n" : "\n") + indented(outcome.text));
        wrote_object = true;
        // Once standard output has failed, further objects have nowhere to go, so the run is asked
        // to stop.
        if (output_failed) gate.request_stop();
      }
      ++(outcome.exit_code == 0 ? done : failed);
      progress.advance();
    };
    const auto flush_waiting = [&] {
      // The flush must come first: it yields the failures that report looks up for the waiting
      // inputs.
      late_failures.merge(batch.flush());
      for (const size_t i : waiting) report(i);
      waiting.clear();
      last_flush = std::chrono::steady_clock::now();
    };
    const auto deliver = [&](size_t i) {
      if (!to_folder) return report(i);
      waiting.push_back(i);
      // Held open until flushed: a bound on descriptors, and progress shown
      // at least every second.
      if (waiting.size() >= held_limit ||
          std::chrono::steady_clock::now() - last_flush > std::chrono::seconds(1))
        flush_waiting();
    };
    run_in_order(inputs.size(), options.jobs.value_or(default_jobs()), work, deliver, gate.stop_requested());
    // Reports the inputs delivered since the last flush, which had not yet met either limit in
    // deliver; without an output folder the list is empty.
    flush_waiting();
    progress.finish();
    interrupted = gate.signal_number() != 0;
    // The array is closed after an interruption as well, so the objects written so far still form
    // whole JSON. With no objects the result is [] on one line.
    if (json_array && !output_failed)
      output_failed = !standard_output.put(wrote_object ? "\n]\n" : "]\n") || !standard_output.finish();
    std::cerr << summary(done, failed, expanded.skipped.size(), interrupted) << std::flush;
    if (interrupted) std::fflush(stdout);
  }
  // Exit codes of single inputs are folded into 1 here, so a refused overwrite ends in 1 in a
  // batch but in 2 from run_one. Skipped inputs appear in the summary but do not change the code.
  return failed > 0 || output_failed ? 1 : 0;
}

}  // namespace quarn_tool
