// The option tables of the commands that work on files: info, temps,
// convert, render, frames, record and hotspots.
#include <cmath>

#include "cli_options.h"
#include "flir_sdk/option_names.h"
#include "option_table.h"
#include "option_values.h"

namespace quarn_tool {
namespace {

// All seven commands call this, so these options read the same everywhere. Each handler writes
// straight into the caller's Options through a reference, so that object has to live until parsing
// is over.
void add_unit_and_overrides(CLI::App& command, Options& o) {
  value_option(command, "--unit", "C|F|K", "temperature unit of every value in and out (default C)",
               [&o](const std::string& v) { o.unit = parse_unit(v); });
  // p is another name for a part of o, so the handlers that capture it refer to that part itself
  // and stay valid after this function has returned.
  ParameterOverrides& p = o.overrides;
  value_option(command, "--emissivity", "E", "object emissivity (0..1]", [&p](const std::string& v) {
    // The final true goes with the two ranges the help writes as (0..1], where 0 itself is left
    // out; distance and humidity pass false.
    p.emissivity = in_range("--emissivity", parse_number("--emissivity", v), 0, 1, true);
  });
  value_option(command, "--distance", "M", "object distance in metres", [&p](const std::string& v) {
    p.distance = in_range("--distance", parse_number("--distance", v), 0, INFINITY, false);
  });
  // Temperatures get no range check here: what the number means depends on --unit, which may come
  // later on the command line. It is kept as parsed, and whoever reads it has to apply o.unit.
  value_option(command, "--reflected", "T", "reflected temperature",
               [&p](const std::string& v) { p.reflected = parse_number("--reflected", v); });
  value_option(command, "--atmospheric", "T", "atmospheric temperature",
               [&p](const std::string& v) { p.atmospheric = parse_number("--atmospheric", v); });
  value_option(command, "--humidity", "H", "relative humidity as a fraction 0..1",
               [&p](const std::string& v) {
                 // Humidity is a fraction here, so 45 percent is typed as 0.45 and a plain 45
                 // falls outside the range. The humidity isotherm takes its RH in percent instead.
                 p.humidity = in_range("--humidity", parse_number("--humidity", v), 0, 1, false);
               });
  value_option(command, "--window-temp", "T", "external optics (window) temperature",
               [&p](const std::string& v) { p.window_temp = parse_number("--window-temp", v); });
  value_option(command, "--window-transmission", "F", "external optics transmission (0..1]",
               [&p](const std::string& v) {
                 p.window_transmission =
                     in_range("--window-transmission", parse_number("--window-transmission", v), 0, 1, true);
               });
}

// The path is stored as typed; whether it names a file or a folder is settled when the command
// runs.
void add_output(CLI::App& command, Options& o, const std::string& help) {
  value_option(command, "-o,--output", "PATH", help, [&o](const std::string& v) { o.output = v; });
}

// For the commands that can work on files side by side; frames and record do not get these
// options. Without --jobs the field stays unset and run_file_command falls back on default_jobs().
void add_many_files(CLI::App& command, Options& o) {
  flag_option(command, "-r,--recursive", "enter the subfolders of the folders given",
              [&o] { o.recursive = true; });
  value_option(command, "--jobs", "N", "files worked on at once (default: one per core)",
               [&o](const std::string& v) { o.jobs = parse_jobs(v); });
}

// A name without dashes is a positional argument in CLI11: the bare words after the command are
// collected in o.files in the order typed, and record depends on that order.
void add_inputs(CLI::App& command, Options& o, const std::string& help) {
  command.add_option("files", o.files, help)->type_name("FILE|FOLDER");
}

void add_frame(CLI::App& command, Options& o) {
  value_option(command, "--frame", "N", "frame of a recording to read (0 = first, the default)",
               [&o](const std::string& v) { o.frame = parse_frame("--frame", v); });
}

void add_palette(CLI::App& command, Options& o) {
  value_option(
      command, "--palette", "NAME",
      "palette (iron, whitehot, blackhot, rainbow, rainhc, arctic, lava, ...; any letter case, also the "
      "viewer's \"Rain HC\")",
      [&o](const std::string& v) {
        // The lookup's result is stored before it is tested, so one optional serves as both value
        // and check. An unknown name leaves it empty and ends in a UsageError that lists the
        // accepted names.
        o.palette = flir_sdk::palette_from_name(v);
        if (!o.palette)
          throw UsageError("unknown palette '" + v + "' (one of: " + flir_sdk::palette_name_list() + ")");
      });
}

// Only collects the texts. A SPEC holds temperatures in the chosen unit, and with --isotherm
// above:300 --unit K that unit may not be known yet when this handler runs. Appending keeps the
// order in which later bands paint over earlier ones.
void add_isotherms(CLI::App& command, std::vector<std::string>& isotherm_texts, const std::string& help) {
  value_option(command, "--isotherm", "SPEC", help,
               [&isotherm_texts](const std::string& v) { isotherm_texts.push_back(v); });
}

constexpr const char* kIsothermHelp =
    "mark a temperature band with a solid colour; repeatable, later ones paint over earlier ones. SPEC is "
    "above:T, below:T, interval:LO:HI, humidity:RH:ALARM:TAIR or insulation:TIN:TOUT:FACTOR, each with an "
    "optional :RRGGBB colour; T in the chosen unit, RH, ALARM and FACTOR in percent";

void add_render_choices(CLI::App& command, Options& o) {
  RenderChoices& r = o.render;
  // The 2 is the number of values the option takes, which is what allows v[0] and v[1] to be read
  // without a size check.
  values_option(command, "--span", 2, "LO HI", "span ends in the chosen unit",
                [&r](const std::vector<std::string>& v) { r.span = parse_span(v[0], v[1]); });
  // Nothing in this table keeps --auto-span and --span apart. With both set, render turns auto
  // scale on first and sets the explicit range after it.
  flag_option(command, "--auto-span", "span over the image's own minimum and maximum",
              [&r] { r.auto_span = true; });
  value_option(
      command, "--mode", "MODE",
      "thermal, visual, pip, msx or blending (all but thermal need the file's visual photo)",
      [&r](const std::string& v) {
        // Only the name is checked here. Whether the file holds the visual photo a mode needs can
        // be told only once it is open, so render checks that for each input.
        r.mode = flir_sdk::render_mode_from_name(v);
        if (!r.mode)
          throw UsageError("unknown mode '" + v + "' (one of: " + flir_sdk::render_mode_name_list() + ")");
      });
  value_option(
      command, "--distribution", "NAME",
      "signal_linear (the camera's), temperature_linear, histogram_equalization, plateau_histogram_eq, "
      "dde, entropy, ade, fsx, lce",
      [&r](const std::string& v) {
        r.distribution = flir_sdk::distribution_from_name(v);
        if (!r.distribution)
          throw UsageError("unknown distribution '" + v + "' (one of: " + flir_sdk::distribution_name_list() +
                           ")");
      });
}

void add_frame_range(CLI::App& command, Options& o) {
  SequenceChoices& s = o.sequence;
  value_option(
      command, "--format", "csv|tiff|png|jpeg|fff",
      "temperatures as CSV (default) or float32 TIFF (as temps writes them), the picture as PNG (the "
      "file's palette and span), or radiometric stills",
      [&s](const std::string& v) { s.format = parse_frames_format(v); });
  // The 1 is the lowest count accepted: a step of 0 would never move on to another frame.
  value_option(command, "--every", "N", "every Nth frame", [&s](const std::string& v) {
    s.every = parse_count("--every", v, 1, "a whole number of 1 or more");
  });
  value_option(command, "--first", "A", "first frame written",
               [&s](const std::string& v) { s.first = parse_frame("--first", v); });
  value_option(command, "--last", "B", "last frame written",
               [&s](const std::string& v) { s.last = parse_frame("--last", v); });
}

}  // namespace

// The commands share one Options object and one list of isotherm texts. An option meant to be the
// same in several commands belongs in a helper above, so that its name, parsing and target field
// cannot drift apart.
void add_file_commands(CLI::App& app, Options& o, std::vector<std::string>& isotherm_texts) {
  CLI::App* info =
      app.add_subcommand("info", "JSON description of each radiometric image (an array for several files)");
  add_inputs(*info, o, "radiometric images, or folders of them");
  add_output(*info, o, "folder for one NAME.json per input");
  add_many_files(*info, o);
  add_frame(*info, o);
  add_unit_and_overrides(*info, o);

  CLI::App* temps = app.add_subcommand(
      "temps",
      "temperature matrix as CSV, one line per image row, four decimals; or as a float32 TIFF at the "
      "image's own size (NaN where a pixel has no temperature) with the source's EXIF, GPS and XMP");
  add_inputs(*temps, o, "radiometric images, or folders of them");
  add_output(*temps, o,
             "CSV file instead of standard output (TIFF: needed), or folder for one NAME.csv or NAME.tif per "
             "input");
  // --format means something different in each command that has it, so each has its own parser and
  // field: temps_format here, format for convert and sequence.format for frames.
  value_option(*temps, "--format", "csv|tiff", "CSV text (default) or a single-band float32 TIFF",
               [&o](const std::string& v) { o.temps_format = parse_temps_format(v); });
  add_many_files(*temps, o);
  add_frame(*temps, o);
  add_unit_and_overrides(*temps, o);

  CLI::App* convert = app.add_subcommand("convert",
                                         "save as radiometric JPEG or FFF (FFF when OUT ends in .fff); a "
                                         "recording (.seq, .csq) needs --frame; OUT "
                                         "may be IN only for a still saved in its own format");
  add_inputs(*convert, o, "radiometric images, or folders of them");
  add_output(*convert, o, "output file, or folder for one output per input");
  add_many_files(*convert, o);
  value_option(*convert, "--format", "jpeg|fff", "output format",
               [&o](const std::string& v) { o.format = parse_format(v); });
  add_palette(*convert, o);
  // kIsothermHelp is a plain char pointer, so it is made a std::string before more words can be
  // appended with +.
  add_isotherms(*convert, isotherm_texts, std::string(kIsothermHelp) + "; saved into OUT");
  add_frame(*convert, o);
  add_unit_and_overrides(*convert, o);

  CLI::App* render = app.add_subcommand("render",
                                        "the coloured picture as an RGBA PNG file; without options as the "
                                        "file stores it (its palette and span, "
                                        "thermal only); a recording renders its first frame");
  add_inputs(*render, o, "radiometric images, or folders of them");
  add_output(*render, o, "PNG file, or folder for one NAME.png per input");
  add_many_files(*render, o);
  add_palette(*render, o);
  add_render_choices(*render, o);
  add_isotherms(*render, isotherm_texts, kIsothermHelp);
  add_unit_and_overrides(*render, o);

  CLI::App* frames = app.add_subcommand(
      "frames",
      "every frame of a recording as its own file NAME_000123.EXT in DIR (default: the current folder)");
  add_inputs(*frames, o, "a recording (.seq, .csq)");
  add_output(*frames, o, "folder the frames are written to");
  add_frame_range(*frames, o);
  add_unit_and_overrides(*frames, o);

  CLI::App* record = app.add_subcommand(
      "record",
      "record the images and the frames of the recordings given, in order, into a new sequence file");
  add_inputs(*record, o, "images and recordings, in order");
  add_output(*record, o, "the new sequence file (.seq or .csq)");
  flag_option(*record, "--compress", "frames stored as lossless JPEG-LS (as .csq)",
              [&o] { o.sequence.compress = true; });
  value_option(*record, "--interval-ms", "MS",
               "skip frames taken less than MS after the last one recorded "
               "(time-lapse; the file states the frame rate this leaves)",
               [&o](const std::string& v) {
                 // 0 is accepted and is not the same as leaving the option out: run_record tests
                 // whether a value is present, so --interval-ms 0 still switches the frame
                 // interval on, with 0 ms.
                 o.sequence.interval_ms = parse_count("--interval-ms", v, 0, "milliseconds (0 or more)");
               });
  add_unit_and_overrides(*record, o);

  CLI::App* hotspots = app.add_subcommand(
      "hotspots",
      "one GeoJSON FeatureCollection (or CSV, by OUT's extension) of a survey: a point per image at its GPS "
      "position with its temperatures, hot spot and the parameters used");
  add_inputs(*hotspots, o, "radiometric images, or folders of them");
  add_output(*hotspots, o, "OUT.geojson (or .json) or OUT.csv; default: GeoJSON on the standard output");
  add_many_files(*hotspots, o);
  value_option(*hotspots, "--above", "T",
               "also count the pixels above T (chosen unit), and keep only spots above it",
               [&o](const std::string& v) { o.hotspots.above = parse_number("--above", v); });
  value_option(*hotspots, "--top", "N",
               "the N hottest spots of each image, local maxima at least 5 % of the image's width apart "
               "(default 1: the hot spot)",
               [&o](const std::string& v) {
                 // The minimum of 1 is enforced before the cast, so no negative number can turn
                 // into a huge size_t.
                 o.hotspots.top =
                     static_cast<size_t>(parse_count("--top", v, 1, "a whole number of 1 or more"));
               });
  add_unit_and_overrides(*hotspots, o);
}

}  // namespace quarn_tool
