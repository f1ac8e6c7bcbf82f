#pragma once
// The frame of every command that works file by file (info, temps, render,
// convert): one input as before, or many files and folders worked on in
// parallel with one output per input, a progress bar and a summary.
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli_options.h"
#include "output_batch.h"

namespace quarn_tool {

// What working on one input gave.
struct FileOutcome {
  // 0 when the input was done; else the exit code of a one-file run.
  int exit_code = 0;
  // Text for the standard output (a JSON object without its last newline
  // for info; empty when the result went to a file).
  std::string text;
  // What failed, reported as "quarn-thermal: FILE: reason": the input, or
  // the output that could not be written.
  struct Failure {
    std::string file;
    std::string reason;
  };
  std::vector<Failure> failures;
  // A collecting command's own result for the input (FileCommand::collect).
  std::any result;

  // An input that failed for one reason, with its one-file exit code.
  static FileOutcome failure(const std::string& file, const std::string& reason, int exit_code);
};

// The common course of commands whose result is text (info, temps): `read`
// makes the text of `input` (it throws when the input cannot be read and may
// add failures of parts to the outcome); the text then goes to `output`,
// through `writer` and followed by `file_ending`, when one is given, else
// it stays in the outcome.
FileOutcome text_result(const std::string& input, const std::optional<std::string>& output,
                        OutputWriter& writer, const std::function<std::string(FileOutcome&)>& read,
                        const char* file_ending = "");

struct FileCommand {
  // Extension of the output written for each input into an output folder.
  std::string extension;
  // info: results without -o go to the standard output, one JSON object or an
  // array of them. Without it, several inputs need -o FOLDER.
  bool json_to_standard_output = false;
  // convert may save a still in place in its own format (it checks the rest
  // itself); every other command refuses an output that is an input.
  bool checks_own_input = false;
  // hotspots: no output per input. The outcome of each input that was done
  // goes to `collect` on the calling thread, in input order, also for a
  // single file; -o names the command's own one output.
  std::function<void(FileOutcome&)> collect;
  // Works on one input; writes to `output` through `writer` when given. Runs
  // on worker threads. The outputs of a run into a folder are batched
  // (output_batch.h): an input counts as done once its output is in place.
  std::function<FileOutcome(const std::string& input, const std::optional<std::string>& output,
                            OutputWriter& writer)>
      process;
};

// Runs `command` over the inputs of `options` and returns the exit code.
// One named file (not a folder) behaves as the command always did. Else
// every input is worked on (--jobs at once), results come out in input
// order, failures do not stop the others, the error output ends with
// "N done, M failed" and the exit code is 1 when any failed.
int run_file_command(const Options& options, const FileCommand& command);

// Whether the inputs make a batch (several, or a folder).
bool is_batch(const Options& options);

}  // namespace quarn_tool
