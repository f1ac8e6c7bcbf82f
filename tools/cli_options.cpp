#include "cli_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "render_names.h"

namespace quarn_tool {
namespace {

using flir_sdk::FileFormat;
using flir_sdk::TemperatureUnit;

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

double parse_number(const std::string& option, const std::string& text) {
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    throw UsageError(option + " expects a number, got '" + text + "'");
  return value;
}

double in_range(const std::string& option, double value, double low, double high, bool low_open) {
  if (value > high || value < low || (low_open && value == low)) {
    char text[128];
    std::snprintf(text, sizeof text, " must be %s %g and at most %g", low_open ? "above" : "at least", low,
                  high);
    throw UsageError(option + text);
  }
  return value;
}

int64_t parse_count(const std::string& option, const std::string& text, int64_t least, const char* what) {
  int64_t count = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (error != std::errc() || end != text.data() + text.size() || count < least)
    throw UsageError(option + " expects " + what + ", got '" + text + "'");
  return count;
}

int64_t parse_frame(const std::string& option, const std::string& text) {
  return parse_count(option, text, 0, "a frame number (0 is the first)");
}

FramesFormat parse_frames_format(const std::string& text) {
  const std::string f = upper(text);
  if (f == "CSV") return FramesFormat::CSV;
  if (f == "PNG") return FramesFormat::PNG;
  if (f == "JPEG" || f == "JPG") return FramesFormat::JPEG;
  if (f == "FFF") return FramesFormat::FFF;
  throw UsageError("--format expects csv, png, jpeg or fff, got '" + text + "'");
}

unsigned parse_jobs(const std::string& text) {
  unsigned jobs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
  if (error != std::errc() || end != text.data() + text.size() || jobs == 0 || jobs > 1024)
    throw UsageError("--jobs expects a number of files to work on at once (1 to 1024), got '" + text + "'");
  return jobs;
}

bool is_flag(const std::string& option) {
  return option == "-r" || option == "--recursive";
}

std::pair<double, double> parse_span(const std::string& low_text, const std::string& high_text) {
  const double low = parse_number("--span", low_text);
  const double high = parse_number("--span", high_text);
  if (!(low < high)) throw UsageError("--span expects LO below HI, got " + low_text + " and " + high_text);
  return {low, high};
}

FileFormat parse_format(const std::string& text) {
  const std::string f = upper(text);
  if (f == "JPEG" || f == "JPG") return FileFormat::JPEG;
  if (f == "FFF") return FileFormat::FFF;
  throw UsageError("--format expects jpeg or fff, got '" + text + "'");
}

// Which options each command takes.
bool accepts(const std::string& command, const std::string& option) {
  if (option == "--unit" || option == "--emissivity" || option == "--distance" || option == "--reflected" ||
      option == "--atmospheric" || option == "--humidity" || option == "--window-temp" ||
      option == "--window-transmission")
    return true;
  if (option == "-o" || option == "--output") return true;
  if (option == "-r" || option == "--recursive" || option == "--jobs")
    return command != "help" && command != "frames" && command != "record";
  if (option == "--palette") return command == "convert" || command == "render";
  if (option == "--format") return command == "convert" || command == "frames";
  if (option == "--frame") return command == "convert" || command == "info" || command == "temps";
  if (option == "--every" || option == "--first" || option == "--last") return command == "frames";
  if (option == "--compress" || option == "--interval-ms") return command == "record";
  if (option == "--isotherm") return command == "convert" || command == "render";
  if (option == "--span" || option == "--auto-span" || option == "--mode" || option == "--distribution")
    return command == "render";
  return false;
}

void apply_option(Options& o, const std::string& option, const std::string& value,
                  std::vector<std::string>& isotherm_texts) {
  const double kInf = INFINITY;
  if (option == "--unit")
    o.unit = parse_unit(value);
  else if (option == "-o" || option == "--output")
    o.output = value;
  else if (option == "--format" && o.command == "frames")
    o.sequence.format = parse_frames_format(value);
  else if (option == "--format")
    o.format = parse_format(value);
  else if (option == "--jobs")
    o.jobs = parse_jobs(value);
  else if (option == "--frame")
    o.frame = parse_frame(option, value);
  else if (option == "--first")
    o.sequence.first = parse_frame(option, value);
  else if (option == "--last")
    o.sequence.last = parse_frame(option, value);
  else if (option == "--every")
    o.sequence.every = parse_count(option, value, 1, "a whole number of 1 or more");
  else if (option == "--interval-ms")
    o.sequence.interval_ms = parse_count(option, value, 0, "milliseconds (0 or more)");
  else if (option == "--isotherm")
    isotherm_texts.push_back(value);
  else if (option == "--palette") {
    o.palette = palette_from_name(value);
    if (!o.palette) throw UsageError("unknown palette '" + value + "' (one of: " + palette_names() + ")");
  } else if (option == "--mode") {
    o.render.mode = render_mode_from_name(value);
    if (!o.render.mode)
      throw UsageError("unknown mode '" + value + "' (one of: " + render_mode_names() + ")");
  } else if (option == "--distribution") {
    o.render.distribution = distribution_from_name(value);
    if (!o.render.distribution)
      throw UsageError("unknown distribution '" + value + "' (one of: " + distribution_names() + ")");
  } else if (option == "--emissivity")
    o.overrides.emissivity = in_range(option, parse_number(option, value), 0, 1, true);
  else if (option == "--distance")
    o.overrides.distance = in_range(option, parse_number(option, value), 0, kInf, false);
  else if (option == "--reflected")
    o.overrides.reflected = parse_number(option, value);
  else if (option == "--atmospheric")
    o.overrides.atmospheric = parse_number(option, value);
  else if (option == "--humidity")
    o.overrides.humidity = in_range(option, parse_number(option, value), 0, 1, false);
  else if (option == "--window-temp")
    o.overrides.window_temp = parse_number(option, value);
  else if (option == "--window-transmission")
    o.overrides.window_transmission = in_range(option, parse_number(option, value), 0, 1, true);
}

}  // namespace

TemperatureUnit parse_unit(const std::string& text) {
  const std::string u = upper(text);
  if (u == "C") return TemperatureUnit::CELSIUS;
  if (u == "F") return TemperatureUnit::FAHRENHEIT;
  if (u == "K") return TemperatureUnit::KELVIN;
  throw UsageError("--unit expects C, F or K, got '" + text + "'");
}

Options parse_command_line(const std::vector<std::string>& args) {
  Options o;
  if (args.empty())
    throw UsageError("missing command (info, temps, convert, render, frames, record, cameras or live)");
  const std::string& first = args[0];
  if (first == "-h" || first == "--help" || first == "help") {
    o.command = "help";
    return o;
  }
  if (first == "-V" || first == "--version") {
    o.command = "version";
    return o;
  }
  if (is_camera_command(first)) return parse_camera_command_line(args);
  if (first != "info" && first != "temps" && first != "convert" && first != "render" && first != "frames" &&
      first != "record")
    throw UsageError("unknown command '" + first + "'");
  o.command = first;
  bool only_files = false;
  // Parsed once the unit of their temperatures is known.
  std::vector<std::string> isotherm_texts;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (only_files || arg == "-" || !arg.starts_with("-")) {
      o.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      only_files = true;
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      o.command = "help";
      return o;
    }
    std::string option = arg;
    std::optional<std::string> value;
    if (const size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      option = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (!accepts(o.command, option)) throw UsageError("'" + option + "' is not an option of " + o.command);
    if (option == "--compress") {
      if (value) throw UsageError("--compress takes no value");
      o.sequence.compress = true;
      continue;
    }
    if (option == "--auto-span") {
      if (value) throw UsageError("--auto-span takes no value");
      o.render.auto_span = true;
      continue;
    }
    if (option == "--span") {
      if (value || i + 2 >= args.size()) throw UsageError("--span needs two values: --span LO HI");
      o.render.span = parse_span(args[i + 1], args[i + 2]);
      i += 2;
      continue;
    }
    if (is_flag(option)) {
      if (value) throw UsageError(option + " takes no value");
      o.recursive = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
      value = args[++i];
    }
    apply_option(o, option, *value, isotherm_texts);
  }
  if (o.files.empty()) throw UsageError(o.command + " needs an input file");
  if (o.command == "frames" && o.files.size() > 1) throw UsageError("frames takes one input file");
  if ((o.command == "convert" || o.command == "render" || o.command == "record") && !o.output)
    throw UsageError(o.command + " needs -o OUT");
  if (o.render.span && o.render.auto_span) throw UsageError("--span and --auto-span exclude each other");
  for (const std::string& text : isotherm_texts) o.isotherms.push_back(parse_isotherm_spec(text, o.unit));
  return o;
}

std::string usage_text() {
  return R"(Usage: quarn-thermal COMMAND [OPTIONS] FILE|FOLDER...

Commands:
  info FILE...        JSON description of each radiometric image (an array for several files)
  temps FILE...       temperature matrix as CSV, one line per image row, four decimals
  convert IN... -o OUT  save as radiometric JPEG or FFF (FFF when OUT ends in .fff);
                      a recording (.seq, .csq) needs --frame; OUT may be IN only
                      for a still saved in its own format
  render IN... -o OUT   the coloured picture as an RGBA PNG file; without options as
                      the file stores it (its palette and span, thermal only); a
                      recording renders its first frame
  frames IN [-o DIR]  every frame of a recording as its own file NAME_000123.EXT in
                      DIR (default: the current folder)
  record IN... -o OUT record the images and the frames of the recordings given, in
                      order, into a new sequence file (.seq)
  cameras             list the cameras discovery finds: name, id, address,
                      interface (--interfaces network,usb,emulator; default
                      network,usb); --json for a JSON array
  live [CAMERA]       connect to a camera (an id or IPv4 address; default the
                      first one found), print live statistics once a second
                      and, with --record OUT.seq, record its frames

Many files: give several files or folders (-r enters subfolders; the thermal
files of a folder are found by their content, others are skipped with a
note). They are worked on in parallel, results come in input order, a bad
file does not stop the others, and the error output ends with
"N done, M failed". temps, render and convert then need -o FOLDER, which
gets one output per input named after it (NAME.csv, NAME.png, NAME.jpg;
NAME.json for info), never overwriting an input. A progress bar shows on a terminal.

Options:
  --unit C|F|K                 temperature unit of every value in and out (default C)
  -o, --output PATH            output file, or folder for one output per input
                               (temps: CSV file instead of standard output)
  -r, --recursive              enter the subfolders of the folders given
  --jobs N                     files worked on at once (default: one per core)
  --format jpeg|fff            output format of convert
  --format csv|png|jpeg|fff    frames: temperatures as CSV (default), the picture as
                               PNG (the file's palette and span), or radiometric stills
  --every N, --first A, --last B
                               frames: every Nth frame from frame A to frame B
  --compress                   record: frames stored as lossless JPEG-LS (as .csq)
  --interval-ms MS             record: skip frames taken less than MS after the last
                               one recorded (time-lapse)
  --palette NAME               palette of convert and render (iron, whitehot,
                               blackhot, rainbow, rainhc, arctic, lava, ...; any
                               letter case, also the viewer's "Rain HC")
  --span LO HI                 render: span ends in the chosen unit
  --auto-span                  render: span over the image's own minimum and maximum
  --mode MODE                  render: thermal, visual, pip, msx or blending (all but
                               thermal need the file's visual photo)
  --distribution NAME          render: signal_linear (the camera's), temperature_linear,
                               histogram_equalization, plateau_histogram_eq, dde,
                               entropy, ade, fsx, lce
  --isotherm SPEC              render, convert (saved into OUT): mark a temperature
                               band with a solid colour; repeatable, later ones
                               paint over earlier ones. SPEC is above:T, below:T,
                               interval:LO:HI, humidity:RH:ALARM:TAIR or
                               insulation:TIN:TOUT:FACTOR, each with an optional
                               :RRGGBB colour; T in the chosen unit, RH, ALARM and
                               FACTOR in percent
  --interfaces LIST            cameras: where to look, any of network, usb, emulator
  --seconds S                  cameras: look for S seconds (default: until every
                               interface was searched once); live: stream for S
                               seconds (default: until interrupted)
  --json                       cameras: the list as JSON
  --emulator [SEQ]             live: use the built-in emulated camera, replaying
                               the recording SEQ (else QUARN_EMULATOR_SEQUENCE, else
                               a moving synthetic scene)
  --record OUT.seq             live: record the incoming frames into OUT.seq
  --every-ms MS                live: record at most one frame every MS milliseconds
  --frame N                    frame of a recording that info, temps and convert
                               read (0 = first, the default)
  --emissivity E               object emissivity (0..1]
  --distance M                 object distance in metres
  --reflected T                reflected temperature
  --atmospheric T              atmospheric temperature
  --humidity H                 relative humidity as a fraction 0..1
  --window-temp T              external optics (window) temperature
  --window-transmission F      external optics transmission (0..1]
  -h, --help                   this text
  -V, --version                version

Exit status: 0 success, 1 a file could not be processed (or a section of
info, a write of the output failed; with many files: any failed), 2 bad
command line (also: a recording without --frame, a frame the file lacks,
OUT that would overwrite IN, an output extension that does not match the
format). frames and record stop at a damaged frame with exit 1, keeping
what they wrote before it. cameras exits 1 when no interface could be
searched; live exits 1 when no camera is found, the connection fails or
is lost (a recording keeps the frames before it).
)";
}

}  // namespace quarn_tool
