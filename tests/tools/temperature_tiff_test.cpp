// The temperature TIFF of temps --format tiff, read back by the tools
// surveyors load it with: GDAL (values, size, no-data) and ExifTool (the
// source's EXIF, GPS and XMP). Skipped only without the samples folder or
// those tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "csv_reading.h"
#include "format_core/exif_ifd.h"
#include "outputs/temperature_tiff.h"
#include "support/run_command.h"
#include "tool_runner.h"

namespace quarn_tool_test {
namespace {

namespace fs = std::filesystem;

// Dumps band 1 and its no-data mask as raw bytes beside the TIFF and prints
// what GDAL says of the file.
constexpr const char* kGdalReader = R"(
import json, sys
from osgeo import gdal
gdal.UseExceptions()
ds = gdal.Open(sys.argv[1])
band = ds.GetRasterBand(1)
open(sys.argv[1] + '.values', 'wb').write(band.ReadRaster())
open(sys.argv[1] + '.mask', 'wb').write(band.GetMaskBand().ReadRaster())
print(json.dumps({'type': gdal.GetDataTypeName(band.DataType), 'width': ds.RasterXSize,
                  'height': ds.RasterYSize, 'bands': ds.RasterCount, 'nodata': repr(band.GetNoDataValue()),
                  'compression': ds.GetMetadataItem('COMPRESSION', 'IMAGE_STRUCTURE'),
                  'description': ds.GetMetadataItem('TIFFTAG_IMAGEDESCRIPTION')}))
)";

// A Python that has GDAL's bindings (Debian's python3-gdal), or empty.
std::string gdal_python() {
  // The system's Python is tried first, then whichever one PATH finds. A candidate counts only if
  // it prints exactly 1 after importing GDAL; the error text of a failed import is thrown away.
  for (const std::string candidate : {"/usr/bin/python3", "python3"})
    if (run_command(candidate + " -c 'import osgeo.gdal; print(1)' 2>/dev/null") == "1\n") return candidate;
  return {};
}

// Reads a file as an array of T in this machine's byte order, which is how the GDAL script dumps
// its rasters. Trailing bytes too few for a whole T are dropped. Copying with memcpy avoids
// reading the string's bytes through a pointer of another type.
template <typename T>
std::vector<T> raw_values(const fs::path& path) {
  const std::string bytes = read_file(path);
  std::vector<T> values(bytes.size() / sizeof(T));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
  return values;
}

// `options` go to both the TIFF run and the CSV run, so the two must agree pixel by pixel.
// `has_missing_pixels` says whether at least one pixel must come out without a temperature.
struct RoundTrip {
  const char* sample;
  std::vector<std::string> options;
  bool has_missing_pixels;
};

// Each sample goes through temps twice with the same options, once to a TIFF and once as CSV on
// standard output. GDAL then unpacks the TIFF into raw files, and every pixel is compared with the
// CSV value at the same index.
TEST(TemperatureTiff, GdalReadsTheTemperaturesTempsWritesAsCsvWithNoDataWhereNone) {
  const std::string python = gdal_python();
  if (python.empty()) GTEST_SKIP() << "tool not installed: python3 with osgeo.gdal (python3-gdal)";
  const RoundTrip cases[] = {
      {"xt2_DJI_XT2.jpg", {}, false},                        // a drone's, with GPS and XMP
      {"flirone_flir_example.jpg", {"--unit", "K"}, false},  // GPS, portrait, kelvin
      {"sc660_IR_2412.jpg", {}, false},                      // no GPS
      // Half the emissivity leaves the coldest pixels of this winter façade
      // below the calibration: no temperature.
      {"b60_FLIR_B60.jpg", {"--emissivity", "0.5", "--reflected", "0"}, true},
  };
  const fs::path dir = scratch_dir("tiff_gdal");
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.sample);
    REQUIRE_SAMPLE(source, c.sample);
    const fs::path tiff = dir / (fs::path(c.sample).stem().string() + ".tif");
    std::vector<std::string> args = {"temps", source.string(), "--format", "tiff", "-o", tiff.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult written = run_tool(args);
    ASSERT_EQ(written.exit_code, 0) << written.err;
    // The list is built anew without --format and -o, so this run prints CSV. The options must be
    // repeated, or the two runs would compute with different parameters or units.
    args = {"temps", source.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const std::vector<double> csv = csv_values(run_tool(args).out);

    const std::string script = (dir / "read.py").string();
    std::ofstream(script) << kGdalReader;
    // The script also writes the .values and .mask files read below, so it has to run before
    // raw_values.
    const auto info = nlohmann::json::parse(run_command(python + " " + script + " " + tiff.string()));
    EXPECT_EQ(info["type"], "Float32");
    EXPECT_EQ(info["bands"], 1);
    // The script passes the no-data value through repr because JSON has no NaN. It therefore
    // arrives as the text nan, not as a number.
    EXPECT_EQ(info["nodata"], "nan");
    EXPECT_EQ(info["compression"], "DEFLATE");
    const int width = info["width"], height = info["height"];
    const std::vector<float> values = raw_values<float>(tiff.string() + ".values");
    const std::vector<uint8_t> mask = raw_values<uint8_t>(tiff.string() + ".mask");
    // These three sizes are asserted because the loop below uses one index for all three arrays.
    ASSERT_EQ(csv.size(), static_cast<size_t>(width) * height) << "the image's own size, never scaled";
    ASSERT_EQ(values.size(), csv.size());
    ASSERT_EQ(mask.size(), csv.size());
    size_t missing = 0;
    for (size_t i = 0; i < csv.size(); ++i) {
      // A pixel without a temperature is NaN in the CSV values and must be so in the TIFF too.
      // GDAL's mask marks it 0, and a valid pixel 255.
      if (std::isnan(csv[i])) {
        ++missing;
        EXPECT_TRUE(std::isnan(values[i])) << i;
        EXPECT_EQ(mask[i], 0) << "no-data at " << i;
      } else {
        // The TIFF holds 32-bit floats, which near 300 K are about 0.00003 apart, so exact
        // equality with the CSV cannot be asked for. Asserting stops at the first wrong pixel
        // instead of reporting thousands.
        ASSERT_NEAR(values[i], csv[i], 1e-4) << i;
        EXPECT_EQ(mask[i], 255) << i;
      }
    }
    // Works both ways: the low-emissivity case must really reach the NaN branch, and the other
    // images must not lose a single pixel.
    EXPECT_EQ(missing > 0, c.has_missing_pixels);
    // The unit and the parameters used, as JSON.
    const auto description = nlohmann::json::parse(info["description"].get<std::string>());
    // Only the kelvin case has exactly two options starting with --unit. The emissivity case has
    // four, so it falls back to C, as do the cases without options.
    const std::string unit = c.options.size() == 2 && c.options[0] == "--unit" ? c.options[1] : "C";
    EXPECT_EQ(description["unit"], unit);
    // info runs without the case's options, so only parameters that no case overrides are compared
    // with it. The overridden emissivity is checked on its own below.
    const auto source_info = json_output(run_tool({"info", source.string()}));
    for (const char* key : {"distance", "humidity", "atmospheric_transmission", "ext_optics_transmission"})
      EXPECT_EQ(description["parameters"][key], source_info["parameters"][key]) << key;
    if (c.has_missing_pixels) EXPECT_EQ(description["parameters"]["emissivity"], 0.5);
  }
}

// `exiftool -j -n` of the tags a survey needs, as a JSON object.
nlohmann::json exif_tags(const fs::path& path, const std::string& tags) {
  // `tags` goes into the command unquoted because it holds several options; only the path is
  // quoted. ExifTool prints an array with one object per file, hence the first element, and at()
  // throws if there is none.
  const auto all =
      nlohmann::json::parse(run_command("exiftool -j -n " + tags + " " + shell_quote(path.string())));
  return all.at(0);
}

// One sample and the tags to look up in it, each pair giving the name in the source first and the
// name in the TIFF second.
struct Carried {
  const char* sample;
  // The source's own tags to compare with the TIFF's EXIF and GPS.
  std::vector<std::pair<std::string, std::string>> source_to_tiff;
};

// Asks ExifTool for the listed tags of the source and of the TIFF, then compares them pair by
// pair. A tag the source lacks must be missing from the TIFF too, so nothing may be made up.
TEST(TemperatureTiff, ExifToolFindsTheSourcesCameraTimeLensAndPosition) {
  if (find_program("exiftool").empty()) GTEST_SKIP() << "tool not installed: exiftool";
  // For the JPEG samples a tag keeps its group and name, so both sides of each pair are the same.
  const std::vector<std::pair<std::string, std::string>> exif = {
      {"IFD0:Make", "IFD0:Make"},
      {"IFD0:Model", "IFD0:Model"},
      {"ExifIFD:DateTimeOriginal", "ExifIFD:DateTimeOriginal"},
      {"ExifIFD:FocalLength", "ExifIFD:FocalLength"},
      {"ExifIFD:FocalPlaneResolutionUnit", "ExifIFD:FocalPlaneResolutionUnit"},
      {"Composite:GPSLatitude", "Composite:GPSLatitude"},
      {"Composite:GPSLongitude", "Composite:GPSLongitude"},
      {"GPS:GPSAltitude", "GPS:GPSAltitude"},
      {"GPS:GPSMapDatum", "GPS:GPSMapDatum"},
  };
  const Carried cases[] = {
      {"xt2_DJI_XT2.jpg", exif},
      {"flirone_flir_example.jpg", exif},
      // An FFF file has no EXIF: the camera's own records stand in.
      {"duopror_frame_000000.fff",
       {{"FLIR:CameraModel", "IFD0:Model"},
        {"FLIR:GPSLatitude", "Composite:GPSLatitude"},
        {"FLIR:GPSLongitude", "Composite:GPSLongitude"},
        {"FLIR:GPSAltitude", "GPS:GPSAltitude"},
        {"FLIR:DateTimeOriginal", "Composite:SubSecDateTimeOriginal"}}},
  };
  const fs::path dir = scratch_dir("tiff_exif");
  for (const Carried& c : cases) {
    SCOPED_TRACE(c.sample);
    REQUIRE_SAMPLE(source, c.sample);
    const fs::path tiff = dir / (fs::path(c.sample).stem().string() + ".tif");
    const RunResult r = run_tool({"temps", source.string(), "--format", "tiff", "-o", tiff.string()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Collects the tags into one option string per file, such as " -IFD0:Make -IFD0:Model", so
    // ExifTool runs once for each file and not once per tag.
    std::string source_tags, tiff_tags;
    for (const auto& [from, to] : c.source_to_tiff) {
      source_tags += " -" + from;
      tiff_tags += " -" + to;
    }
    const auto expected = exif_tags(source, "-G1" + source_tags);
    const auto found = exif_tags(tiff, "-G1" + tiff_tags);
    size_t compared = 0;
    for (const auto& [from, to] : c.source_to_tiff) {
      // Cuts the group off the name: "IFD0:Make" becomes "Make", the key to fall back on when the
      // output has no group.
      const std::string from_key = from.substr(from.find(':') + 1), to_key = to.substr(to.find(':') + 1);
      // -G1 names the group; Composite tags come without one in some versions.
      const auto pick = [](const nlohmann::json& tags, const std::string& group_key, const std::string& key) {
        return tags.contains(group_key) ? tags[group_key] : tags.value(key, nlohmann::json());
      };
      const nlohmann::json want = pick(expected, from, from_key), got = pick(found, to, to_key);
      if (want.is_null()) {
        EXPECT_TRUE(got.is_null()) << to << " the source lacks";
        continue;
      }
      // Only tags the source really has are counted. Without the minimum of three below, a sample
      // without any tags would pass with nothing compared.
      ++compared;
      // The tolerance grows with the value but never falls below 0.0001: a latitude of 47 may be
      // off by 0.0047, a value of 0.5 by 0.0001.
      if (want.is_number())
        // EXIF rationals of 32 bits: the float the camera stored, not more.
        EXPECT_NEAR(got.get<double>(), want.get<double>(),
                    1e-4 * std::max(1.0, std::fabs(want.get<double>())))
            << from << " -> " << to;
      else
        EXPECT_EQ(got, want) << from << " -> " << to;
    }
    EXPECT_GE(compared, 3u);
  }
  // The drone's XMP packet (gimbal and flight angles), byte for byte.
  REQUIRE_SAMPLE(drone, "xt2_DJI_XT2.jpg");
  const std::string xmp = run_command("exiftool -b -XMP " + shell_quote(drone.string()));
  // Two empty outputs would be equal, so the source's packet must first be shown to exist.
  ASSERT_GT(xmp.size(), 100u);
  // Reads the TIFF the loop above wrote for this sample, so the sample must stay among the cases.
  // EXPECT_TRUE keeps a mismatch from printing both packets in full.
  EXPECT_TRUE(run_command("exiftool -b -XMP " + shell_quote((dir / "xt2_DJI_XT2.tif").string())) == xmp);
}

TEST(TemperatureTiff, FramesOfARecordingAreTiffsAsTempsWritesThem) {
  REQUIRE_SAMPLE(recording, "sc660_SampleSEQ.seq");
  const fs::path dir = scratch_dir("tiff_frames");
  const RunResult frames = run_tool({"frames", recording.string(), "--format", "tiff", "-o", dir.string()});
  ASSERT_EQ(frames.exit_code, 0) << frames.err;
  const RunResult first = run_tool(
      {"temps", recording.string(), "--frame", "1", "--format", "tiff", "-o", (dir / "frame1.tif").string()});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // Equal bytes mean that nothing in the file may depend on the command used or on the output's
  // name.
  EXPECT_EQ(read_file(dir / "sc660_SampleSEQ_000001.tif"), read_file(dir / "frame1.tif"));
  // Guards the check above: it would also pass if both commands always wrote the same frame.
  EXPECT_NE(read_file(dir / "sc660_SampleSEQ_000000.tif"), read_file(dir / "frame1.tif"));
}

TEST(TemperatureTiff, ABatchNamesEachTiffAfterItsInputAndATiffNeedsAnOutput) {
  REQUIRE_SAMPLE(a, "e40_FLIR8565.jpg");
  REQUIRE_SAMPLE(b, "a320_file-20171218-161159.jpg");
  const fs::path dir = scratch_dir("tiff_batch");
  const RunResult r =
      run_tool({"temps", a.string(), b.string(), "--format", "tiff", "-o", (dir / "out").string()});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The whole error output is compared, so a warning for either input would fail the test too.
  EXPECT_EQ(r.err, "2 done, 0 failed\n");
  // The mark of a little-endian TIFF: II, then 42 (the asterisk) as a 16-bit number. The explicit
  // length keeps the zero byte in the expected string.
  EXPECT_EQ(read_file(dir / "out" / "e40_FLIR8565.tif").substr(0, 4), std::string("II*\0", 4));
  EXPECT_TRUE(fs::exists(dir / "out" / "a320_file-20171218-161159.tif"));
  // Even a single input needs -o here, whereas the CSV of the same command goes to standard
  // output.
  const RunResult no_output = run_tool({"temps", a.string(), "--format", "tiff"});
  EXPECT_EQ(no_output.exit_code, 2);
  EXPECT_NE(no_output.err.find("needs -o"), std::string::npos) << no_output.err;
}

// Source fields libtiff cannot take as they are (another count than the tag
// has, a negative unsigned rational, a tag it does not know) are left out;
// the rest of the file is written.
TEST(TemperatureTiff, SourceFieldsThatDoNotFitAreLeftOutAndTheFileIsStillWritten) {
  outputs::TemperatureRaster raster;
  raster.width = 3;
  raster.height = 2;
  // Six values for 3 x 2 pixels, one of them without a temperature.
  raster.values = {20.5f, 21.0f, std::numeric_limits<float>::quiet_NaN(), 22.0f, 23.0f, 24.0f};
  raster.description = "{}";
  // Builds a text field from the characters alone, with no closing zero byte. Text goes in the
  // field's byte vector, while the numbers of `rational` go in its last member.
  const auto text = [](uint16_t tag, const std::string& value) {
    return quarn::ExifField{
        tag, quarn::exif_type::ascii, std::vector<uint8_t>(value.begin(), value.end()), {}, {}};
  };
  const auto rational = [](uint16_t tag, std::vector<double> values) {
    return quarn::ExifField{tag, quarn::exif_type::signed_rational, {}, {}, std::move(values)};
  };
  // A very long make that must survive whole, next to a tag number libtiff does not know.
  raster.metadata.image = {text(quarn::exif_tag::make, std::string(20000, 'M')), text(0x7777, "unknown")};
  raster.metadata.exif = {rational(quarn::exif_tag::focal_length, {-19.0})};
  // Good and bad fields alternate on purpose: the longitude reference comes after two bad ones and
  // must still be written.
  raster.metadata.gps = {text(quarn::gps_tag::latitude_ref, "N"),
                         rational(quarn::gps_tag::latitude, {9.0, 58.0}),  // three parts expected
                         rational(quarn::gps_tag::altitude, {-5.0}),
                         text(quarn::gps_tag::longitude_ref, "E")};
  raster.metadata.xmp = {'<', 'x', '/', '>'};
  // Calls the encoder directly, without the tool, because the raster is made by hand.
  const std::vector<uint8_t> bytes = outputs::encode_temperature_tiff(raster);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), std::string("II*\0", 4));
  // Skipping only here lets the checks on the encoded bytes run even where ExifTool is not
  // installed.
  if (find_program("exiftool").empty()) GTEST_SKIP() << "tool not installed: exiftool";
  const fs::path path = scratch_dir("tiff_odd") / "odd.tif";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const auto tags = exif_tags(path, "-G1 -IFD0:Make -ExifIFD:FocalLength -GPS:all -Warning");
  EXPECT_EQ(tags["IFD0:Make"], std::string(20000, 'M'));
  EXPECT_EQ(tags["GPS:GPSLatitudeRef"], "N");
  EXPECT_EQ(tags["GPS:GPSLongitudeRef"], "E");
  EXPECT_FALSE(tags.contains("GPS:GPSLatitude"));
  EXPECT_FALSE(tags.contains("GPS:GPSAltitude"));
  EXPECT_FALSE(tags.contains("ExifIFD:FocalLength"));
  // ExifTool reports trouble with a file's structure as a Warning tag, so its absence shows that
  // leaving fields out did not break the directories around them.
  EXPECT_FALSE(tags.contains("ExifTool:Warning")) << tags.dump();
}

}  // namespace
}  // namespace quarn_tool_test
