// quarn-thermal hotspots: one file for a whole survey (survey.h), the
// images worked on in parallel like every batch; the file is written once,
// atomically, after the last image.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>

#include "atomic_file.h"
#include "commands.h"
#include "file_command.h"
#include "file_identity.h"
#include "image_setup.h"
#include "standard_output.h"
#include "survey.h"

namespace quarn_tool {
namespace {

// Settles the output format and refuses an unsuitable output before any image is read. The shared
// file command then runs survey on each input and hands the results to collect, which gathers them
// in one list. That list becomes a single CSV or GeoJSON text, written to the output file or to
// standard output.
constexpr int kUsageExit = 2;

enum class SurveyFormat { GEOJSON, CSV };

// Compares in lower case, so OUT.CSV counts as CSV. A name without an extension gives nullopt,
// which the caller refuses.
std::optional<SurveyFormat> format_of(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (extension == ".geojson" || extension == ".json") return SurveyFormat::GEOJSON;
  if (extension == ".csv") return SurveyFormat::CSV;
  return std::nullopt;
}

FileOutcome survey(const std::string& file, const Options& options) {
  FileOutcome outcome;
  try {
    outcome.result = survey_image(file, options);
  } catch (const std::exception& e) {
    // Turns the exception into an outcome, so one unreadable image is reported under its own name
    // with code 1.
    return FileOutcome::failure(file, e.what(), 1);
  }
  return outcome;
}

}  // namespace

int run_hotspots(const Options& options) {
  const std::optional<std::string>& output = options.output;
  // The GeoJSON fallback serves standard output; a named file with another extension is refused
  // just below.
  const SurveyFormat format =
      output ? format_of(*output).value_or(SurveyFormat::GEOJSON) : SurveyFormat::GEOJSON;
  if (output && !format_of(*output)) {
    std::cerr << "quarn-thermal: hotspots writes OUT.geojson, OUT.json or OUT.csv, not '" << *output
              << "'\nTry 'quarn-thermal --help'.\n";
    return kUsageExit;
  }
  if (output) {
    if (const auto refusal = InputFiles(options.files).overwrite_refusal(*output)) {
      report_failure(*output, *refusal);
      return kUsageExit;
    }
  }
  std::vector<SurveyedImage> images;
  FileCommand command;
  command.process = [&](const std::string& file, const std::optional<std::string>&, OutputWriter&) {
    return survey(file, options);
  };
  command.collect = [&](FileOutcome& outcome) {
    // Takes no lock, so calls must not overlap. The cast throws unless the outcome holds the
    // SurveyedImage that survey stored.
    images.push_back(std::any_cast<SurveyedImage>(std::move(outcome.result)));
  };
  // Kept until the end: the gathered images are still written when this is not 0, and only a
  // failed write replaces it with 1.
  const int code = run_file_command(options, command);
  const std::string text =
      format == SurveyFormat::CSV ? survey_csv(images, options.hotspots.top) : survey_geojson(images);
  try {
    if (output)
      write_atomically(*output, [&](OutputSink& out) { out.put(text); });
    else
      StandardOutput().put(text);
  } catch (const std::exception& e) {
    report_failure(output.value_or("standard output"), e.what());
    return 1;
  }
  return code;
}

}  // namespace quarn_tool
