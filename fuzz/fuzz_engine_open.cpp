// Fuzz target of the engine through its C interface: the bytes are opened as
// an image, then everything decoded is read, rendered in every fusion mode and
// colour distribution, measured, given an isotherm, saved and opened again.
//
// Every failure must come back as an error code with a message. A code of
// ACS_ERR_INTERNAL means an exception other than the engine's own error
// escaped a reader, which is a bug: the run aborts. So does a file the engine
// saved with success but cannot open again at the same size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "atlas_c_sdk.h"

namespace {

// Ordinary error codes are expected from malformed input and pass. Only the internal one stops the
// run, by abort, which the fuzzer records as a crash.
void require_no_internal_error() {
  if (ACS_getLastErrorCode() == ACS_ERR_INTERNAL) {
    std::fprintf(stderr, "internal error: %s\n", ACS_getLastErrorMessage());
    std::abort();
  }
}

// Gives false on an ordinary error, so the caller can skip what depends on the call, and does not
// return at all on an internal one.
bool succeeded() {
  require_no_internal_error();
  return ACS_getLastErrorCode() == 0;
}

// Checks after each group of calls, so that an internal error is noticed close to the call that
// caused it.
void read_values(ACS_ThermalImage* image) {
  const int32_t width = ACS_ThermalImage_getWidth(image);
  const int32_t height = ACS_ThermalImage_getHeight(image);
  // The last pixel has the highest valid coordinates: (319, 239) in an image of 320 by 240.
  ACS_ThermalImage_getValueAt(image, width - 1, height - 1);
  require_no_internal_error();
  // Both factors are widened before they are multiplied, so the product is not formed in 32 bits.
  // The call below takes the buffer size in bytes: 320 by 240 gives 76800 values and 614400 bytes.
  std::vector<double> values(static_cast<size_t>(width) * static_cast<size_t>(height));
  ACS_ThermalImage_getValues(image, values.data(), values.size() * sizeof(double), nullptr);
  require_no_internal_error();
  if (const ACS_ImageStatistics* stats = ACS_ThermalImage_getStatistics(image)) {
    ACS_ImageStatistics_getStandardDeviation(stats);
    ACS_ImageStatistics_getHotSpot(stats);
  }
  require_no_internal_error();
}

// The results are dropped, since the calls matter for the decoding they set off. Camera
// information and voice annotation may be null and are freed here when they are not.
void read_metadata(ACS_ThermalImage* image) {
  if (ACS_Image_CameraInformation* info = ACS_ThermalImage_getCameraInformation(image)) {
    ACS_Image_CameraInformation_getModelName(info);
    ACS_Image_CameraInformation_getRangeMax(info);
    ACS_Image_CameraInformation_free(info);
  }
  ACS_ThermalImage_getGpsInformation(image);
  if (ACS_VoiceAnnotation* voice = ACS_ThermalImage_getVoiceAnnotation(image)) {
    ACS_VoiceAnnotation_dataSize(voice);
    ACS_VoiceAnnotation_free(voice);
  }
  require_no_internal_error();
}

// Fetches the picture only after an update without error; the infrared area is asked for either
// way.
void render_once(ACS_ThermalImage* image, ACS_Renderer* renderer) {
  ACS_Renderer_update(renderer);
  if (succeeded()) ACS_Renderer_getImage(renderer);
  ACS_ThermalImage_getInfraredArea(image);
  require_no_internal_error();
}

// One render per colour distribution in thermal-only view, then one per
// fusion mode when the file carries a photo.
void render_every_view(ACS_ThermalImage* image, uint8_t choice) {
  // The colorizer and the renderer below are both obtained from this object, and it alone is
  // freed, after the last render.
  ACS_ImageColorizer* image_colorizer = ACS_ImageColorizer_alloc(image);
  if (!succeeded()) return;
  ACS_Colorizer* colorizer = ACS_ImageColorizer_asColorizer(image_colorizer);
  ACS_Renderer* renderer = ACS_Colorizer_asRenderer(colorizer);
  // The remainder keeps the preset between 0 and ACS_PALETTE_WHITEHOT for any input byte.
  ACS_Colorizer_setPalettePreset(colorizer, choice % (ACS_PALETTE_WHITEHOT + 1));
  // The top bit of the byte switches automatic scaling off: 0x05 leaves it on, 0x85 does not.
  ACS_Colorizer_setAutoScale(colorizer, (choice & 0x80) == 0);
  // Steps through the enum by adding one, so the modes must be consecutive values.
  for (int32_t mode = ACS_DIST_TEMPERATURE_LINEAR; mode <= ACS_DIST_LCE; ++mode) {
    ACS_ThermalImage_setColorDistributionMode(image, mode);
    render_once(image, renderer);
  }
  // The loop leaves its last mode set. This one, picked by the input, stays set for the fusion
  // renders and for the save at the end of the run.
  ACS_ThermalImage_setColorDistributionMode(image, choice % (ACS_DIST_LCE + 1));
  // Gives one of four values, 0 to 3: a choice of 6 gives 2.
  ACS_ThermalImage_setRotationAngle(image, choice % 4);
  if (ACS_Fusion* fusion = ACS_ThermalImage_getFusion(image)) {
    ACS_Fusion_getPictureInPicture(fusion);
    ACS_ImageBuffer* visual = ACS_ImageBuffer_alloc();
    // The pixels are not looked at, and the buffer is freed whether or not the photo could be
    // read.
    ACS_Fusion_getVisualData(fusion, visual);
    ACS_ImageBuffer_free(visual);
    require_no_internal_error();
    for (int32_t mode = ACS_FUSION_THERMAL_ONLY; mode <= ACS_FUSION_COLOR_NIGHT_VISION; ++mode) {
      ACS_Fusion_setFusionMode(fusion, mode);
      render_once(image, renderer);
    }
  }
  require_no_internal_error();
  ACS_ImageColorizer_free(image_colorizer);
}

// Makes the engine work out the extremes, the average and their positions; the caller checks for
// an internal error afterwards.
void read_markers(ACS_MeasurementMarker* marker) {
  ACS_MeasurementMarker_getMinValue(marker);
  ACS_MeasurementMarker_getMaxValue(marker);
  ACS_MeasurementMarker_getAvgValue(marker);
  ACS_MeasurementMarker_getMinMarkerPosition(marker);
  ACS_MeasurementMarker_getMaxMarkerPosition(marker);
}

// The label is a string the caller has to free; a null one is skipped.
void free_label(ACS_MeasurementShape* shape) {
  ACS_MeasurementShape_getId(shape);
  if (ACS_String* label = ACS_MeasurementShape_getLabel(shape)) ACS_String_free(label);
}

// The stored tools of every kind, then new ones over the whole image, so the
// line and area walks meet the decoded sizes.
void read_measurements(ACS_ThermalImage* image) {
  ACS_Measurements* measurements = ACS_ThermalImage_getMeasurements(image);
  if (!succeeded() || measurements == nullptr) return;
// The loops differ only in their type names and in what they read from an item. Kind is pasted
// into the function names, so Spot calls ACS_Measurements_getAllSpots, and read_item is placed
// inside the loop, where it can use `item`. Each list is freed after its loop, and each kind ends
// with its own check.
#define QUARN_READ_ALL(Kind, read_item)                                                   \
  if (ACS_ListMeasurement##Kind* list = ACS_Measurements_getAll##Kind##s(measurements)) { \
    for (size_t i = 0; i < ACS_ListMeasurement##Kind##_size(list); ++i) {                 \
      ACS_Measurement##Kind* item = ACS_ListMeasurement##Kind##_item(list, i);            \
      if (item == nullptr) continue;                                                      \
      free_label(ACS_Measurement##Kind##_asMeasurementShape(item));                       \
      read_item;                                                                          \
    }                                                                                     \
    ACS_ListMeasurement##Kind##_free(list);                                               \
  }                                                                                       \
  require_no_internal_error();
  QUARN_READ_ALL(Spot, ACS_MeasurementSpot_getValue(item))
  QUARN_READ_ALL(Rectangle, ACS_MeasurementArea_getWidth(ACS_MeasurementRectangle_asMeasurementArea(item)))
  QUARN_READ_ALL(Ellipse, ACS_MeasurementEllipse_getRadiusX(item))
  QUARN_READ_ALL(Polyline, ACS_ListPoint_free(ACS_MeasurementPolyline_getPolylinePoints(item)))
  QUARN_READ_ALL(Line, read_markers(ACS_MeasurementLine_asMeasurementMarker(item)))
  QUARN_READ_ALL(Delta, ACS_MeasurementDelta_getDeltaValue(item))
  QUARN_READ_ALL(Reference, ACS_MeasurementReference_getValue(item))
#undef QUARN_READ_ALL

  const int32_t width = ACS_ThermalImage_getWidth(image);
  const int32_t height = ACS_ThermalImage_getHeight(image);
  ACS_Measurements_addSpot(measurements, width - 1, height - 1);
  ACS_Measurements_addRectangle(measurements, 0, 0, width, height, true, true);
  // The halves round down. At a width of 320, centre and radius are both 160, so the ellipse spans
  // columns 0 to 320 and its right edge lies just past the last column, 319.
  ACS_Measurements_addEllipse(measurements, width / 2, height / 2, width / 2, height / 2, true, true);
  // Runs down the diagonal and back along the bottom row. In an image of one pixel all three
  // points fall on (0, 0), which tests segments without length.
  const ACS_Point corners[] = {{0, 0}, {width - 1, height - 1}, {0, height - 1}};
  ACS_ListPoint* points = ACS_ListPoint_create();
  ACS_ListPoint_addPoints(points, corners, 3);
  if (ACS_MeasurementPolyline* line = ACS_Measurements_addPolyline(measurements, points, true, true))
    free_label(ACS_MeasurementPolyline_asMeasurementShape(line));
  // The list was created here, so it is freed here even if no polyline was added.
  ACS_ListPoint_free(points);
  require_no_internal_error();
}

// The stored isotherms, then one more that reaches every pixel, so the saved
// file carries an isotherm record of its own.
void read_isotherms(ACS_ThermalImage* image) {
  ACS_Isotherms* isotherms = ACS_ThermalImage_getIsotherms(image);
  if (!succeeded() || isotherms == nullptr) return;
  if (ACS_ListIsotherm* list = ACS_Isotherms_getAll(isotherms)) {
    for (size_t i = 0; i < ACS_ListIsotherm_size(list); ++i) {
      const ACS_Isotherm* item = ACS_ListIsotherm_item(list, i);
      ACS_Isotherm_getType(item);
      ACS_Isotherm_getFillMode(item);
    }
    ACS_ListIsotherm_free(list);
  }
  ACS_Isotherm_Type type{};
  type.type = ACS_ISOTHERM_ABOVE;
  // Absolute zero is -273.15 degrees Celsius, so any real temperature above -273.0 passes the
  // cutoff.
  type.value.above.cutoff = ACS_ThermalValue{-273.0, ACS_CELSIUS, 1};
  ACS_Isotherm_FillMode fill{};
  fill.value.color.blendingMode = ACS_BLENDING_FOLLOW_Y;
  fill.value.color.color = ACS_Ycbcr_fromRgb(ACS_Rgb{200, 30, 30});
  ACS_Isotherms_add(isotherms, &type, &fill);
  require_no_internal_error();
}

// Reads a pixel after the unit and the emissivity have changed, so the value is asked for under
// the new settings. The image keeps them for the save that follows.
void change_parameters(ACS_ThermalImage* image) {
  if (ACS_ThermalParameters* params = ACS_ThermalImage_getThermalParameters(image)) {
    ACS_ThermalParameters_getAtmosphericTransmission(params);
    ACS_ThermalImage_setTemperatureUnit(image, ACS_FAHRENHEIT);
    ACS_ThermalParameters_setObjectEmissivity(params, 0.5);
    ACS_ThermalImage_getValueAt(image, 0, 0);
  }
  require_no_internal_error();
}

// A scratch file of this process in memory-backed storage: the engine saves
// only to paths.
std::filesystem::path scratch_path(const char* extension) {
  // With an error code passed in, a failed lookup does not throw.
  std::error_code ec;
  const std::filesystem::path shm = "/dev/shm";
  const auto folder = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path(ec);
  // The process id keeps parallel fuzzers apart. Runs within one process share the name, which
  // works because each removes its file before the next begins.
  return folder / ("quarn-fuzz-engine-" + std::to_string(::getpid()) + extension);
}

// A refused save is accepted, as long as the error is not internal. After a successful one, the
// file must open and have the width and height of the image in memory.
void save_and_reopen(ACS_ThermalImage* image, int32_t format) {
  const auto path = scratch_path(format == ACS_FILE_FORMAT_FFF ? ".fff" : ".jpg");
  ACS_ThermalImage_saveAs(image, path.c_str(), format);
  if (succeeded()) {
    ACS_ThermalImage* reopened = ACS_ThermalImage_alloc();
    ACS_ThermalImage_openFromFile(reopened, path.c_str());
    if (!succeeded() || ACS_ThermalImage_getWidth(reopened) != ACS_ThermalImage_getWidth(image) ||
        ACS_ThermalImage_getHeight(reopened) != ACS_ThermalImage_getHeight(image)) {
      std::fprintf(stderr, "saved file does not open at its size: %s\n", ACS_getLastErrorMessage());
      std::abort();
    }
    ACS_ThermalImage_free(reopened);
  }
  // Also runs after a failed save, which may have left a file or none, so the result of the
  // removal is ignored.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

// Runs one input from opening to saving. The stored content is read before anything is added, and
// the save comes last, so that the written file reflects the new tools, the isotherm and the
// changed parameters.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ACS_ThermalImage* image = ACS_ThermalImage_alloc();
  ACS_ThermalImage_openFromMemory(image, data, size);
  if (succeeded()) {
    // The last byte steers the run and is still part of the image data, so a saved input replays
    // with the same choices.
    const uint8_t choice = size > 0 ? data[size - 1] : 0;
    read_values(image);
    read_metadata(image);
    render_every_view(image, choice);
    read_measurements(image);
    read_isotherms(image);
    change_parameters(image);
    // The lowest bit picks the format: a choice of 7 saves as FFF, 6 as JPEG.
    save_and_reopen(image, (choice & 1) ? ACS_FILE_FORMAT_FFF : ACS_FILE_FORMAT_JPEG);
  }
  // The image was allocated before opening, so it is freed even when the bytes were refused.
  ACS_ThermalImage_free(image);
  return 0;
}
